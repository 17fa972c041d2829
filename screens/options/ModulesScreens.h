#pragma once
// ModulesScreens: the sub-registry of the settings module's screens. It creates their
// controllers, registers them under their four-character ids, clears their control pointers
// before screen changes and deletes them. This build holds the log viewer ('mLOG'); the
// cameras, board editor, system, lights, boards and features screens are not part of it yet.

class MWinScreens;
class LogCC;

class ModulesScreens
{
public:
    // Fatal without a registry or when a controller cannot be made.
    explicit ModulesScreens(MWinScreens *screens);
    ~ModulesScreens();
    ModulesScreens(const ModulesScreens &) = delete;
    ModulesScreens &operator=(const ModulesScreens &) = delete;

    // True only when every screen was registered.
    bool RegisterScreens();
    void ClearButtonPointers();
    // The screens' own graphics: none of the screens of this build holds any.
    bool CreateGraphics() { return true; }
    void ReleaseGraphics() {}

    LogCC *GetLog() const { return m_log; }

private:
    MWinScreens *m_screens = nullptr;
    LogCC *m_log = nullptr;
};
