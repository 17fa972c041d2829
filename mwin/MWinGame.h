#pragma once
// MWinGame: the game as the toolkit holds it for the screens. The game gives the toolkit each of
// the host interfaces the screens call (each library of screens declares its own), one pointer
// per interface; a screen asks for the one it needs by its type and gets exactly the pointer the
// game gave for that type, converted there from the game's own type, or null when it gave none.
// The toolkit never looks into a host.

#include <vector>

class MWinGame
{
public:
    // Gives the host of interface Host (replacing an earlier one).
    template <class Host> MWinGame &Add(Host *host)
    {
        Put(Key<Host>(), static_cast<void *>(host));
        return *this;
    }
    // The host of interface Host; null when the game gave none.
    template <class Host> Host *Get() const { return static_cast<Host *>(Find(Key<Host>())); }
    // True when the game gave any host.
    explicit operator bool() const { return !m_entries.empty(); }

private:
    struct Entry
    {
        const void *key;
        void *host;
    };

    // One address per interface type in the whole program.
    template <class Host> static const void *Key()
    {
        static const char key = 0;
        return &key;
    }
    void Put(const void *key, void *host)
    {
        for (Entry &entry : m_entries)
            if (entry.key == key)
            {
                entry.host = host;
                return;
            }
        m_entries.push_back({key, host});
    }
    void *Find(const void *key) const
    {
        for (const Entry &entry : m_entries)
            if (entry.key == key)
                return entry.host;
        return nullptr;
    }

    std::vector<Entry> m_entries;
};
