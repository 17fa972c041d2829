// Sound effects (uncompressed PCM WAVE files) and the end-of-game tune (a standard MIDI file),
// all synthesised here from fixed seeds.

#include "tools/datagen/DgSound.h"
#include "tools/datagen/DgJobs.h"
#include "tools/datagen/DgWriters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// Builds the sound effects as float samples, wraps them as 16-bit mono WAVE bytes, and writes the
// tune as a one-track MIDI file. DgAddSoundJobs queues the work; when a job runs, DgSoundFile
// passes a kind and a variant to DgSynthesiseSound, then the samples to DgEncodeWave, then the
// bytes to DgWriteFile. The tune takes a separate path, from note events with absolute ticks to a
// sorted, delta-timed track. Every synthesis call seeds its own noise generator and nothing
// mutable is shared, so the order in which jobs run does not change a file's contents.
static constexpr float DG_PI = 3.14159265f;

// --- WAVE files ---

std::vector<uint8_t> DgEncodeWave(const std::vector<float> &samples, int rate)
{
    // WAVE numbers are little-endian, so the two helpers push the low byte first whatever the
    // host's byte order.
    std::vector<uint8_t> out;
    auto u32 = [&](uint32_t v)
    {
        for (int i = 0; i < 4; i++)
        {
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
        }
    };
    auto u16 = [&](uint16_t v)
    {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    const uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8-byte header: 4 for the form name, 26 for the format chunk
    // and 8 plus the data. Two samples give a dataSize of 4, a RIFF size of 42 and a file of 50
    // bytes. The data size is always even, so the chunk needs no pad byte.
    u32(4 + (8 + 18) + (8 + dataSize));
    out.insert(out.end(), {'W', 'A', 'V', 'E'});
    // The format chunk comes first and holds the full 18-byte record (extra size 0), which is
    // what the game's loader reads in one go.
    out.insert(out.end(), {'f', 'm', 't', ' '});
    u32(18);
    u16(1); // PCM
    u16(1); // mono
    u32(static_cast<uint32_t>(rate));
    // Bytes per second: one channel at two bytes a sample. This and the block align below must
    // change along with the channel count or sample width.
    u32(static_cast<uint32_t>(rate * 2));
    u16(2);  // block align
    u16(16); // bits per sample
    u16(0);  // extra size
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    u32(dataSize);
    for (float s : samples)
    {
        // Clamping comes before scaling because a value beyond 32767 would wrap to the opposite
        // sign in the 16-bit cast. An input of 1.5 becomes 32767, and -1 becomes -32767.
        int v = static_cast<int>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        u16(static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    return out;
}

namespace
{

// A 32-bit xorshift generator, so a seed gives the same sequence on every platform. The state must
// not be zero: shifts and xors would keep it there, and the output would be stuck at -1.
struct Noise
{
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed * 2654435761u + 12345u) {}
    float Next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Maps the low 24 bits to the range -1 to 1: 0 gives -1, and 0xffffff divided by 8388607.5
        // is 2, which gives 1.
        return static_cast<float>(state & 0xffffff) / 8388607.5f - 1.0f;
    }
};

// One-pole filters, run in place.
void LowPass(std::vector<float> &s, float cutoff, int rate)
{
    // k is the share of the remaining distance that y moves towards each sample. A cutoff of 5200
    // at a rate of 44100 gives about 0.52; a higher cutoff brings k nearer 1 and lets more
    // through.
    float k = 1.0f - std::exp(-2.0f * DG_PI * cutoff / rate), y = 0;
    for (float &x : s)
    {
        y += k * (x - y);
        x = y;
    }
}

void HighPass(std::vector<float> &s, float cutoff, int rate)
{
    float k = std::exp(-2.0f * DG_PI * cutoff / rate), prevX = 0, y = 0;
    for (float &x : s)
    {
        y = k * (y + x - prevX);
        // The raw sample has to be kept before x is overwritten, since the next step needs the
        // input's change and not the filtered value. With a constant input that change is zero and
        // y decays to silence.
        prevX = x;
        x = y;
    }
}

void Normalise(std::vector<float> &s, float peak)
{
    float m = 0;
    for (float x : s)
    {
        m = std::max(m, std::fabs(x));
    }
    // An empty or silent buffer has a maximum of 0 and is left alone, which avoids a division by
    // zero.
    if (m > 0)
    {
        for (float &x : s)
        {
            x *= peak / m;
        }
    }
}

// Attack-decay envelope over t seconds.
float Envelope(float t, float attack, float decay)
{
    // Rises in a straight line to 1 at t = attack, then falls to about 0.37 of its level every
    // decay seconds. t must not be negative, or the first branch returns a negative gain.
    return t < attack ? t / attack : std::exp(-(t - attack) / decay);
}

} // namespace

std::vector<float> DgSynthesiseSound(DgSoundKind kind, int variant, int rate)
{
    // Variants 0 to 4 add at most 52 to the seed, less than the step of 97 between kinds, so no
    // two queued sounds start from the same noise.
    Noise noise(static_cast<uint32_t>(kind) * 97 + static_cast<uint32_t>(variant) * 13 + 1);
    const float v = static_cast<float>(variant);
    std::vector<float> s;
    // Sets the buffer size as well as clearing it, so each case must call it before its loops,
    // which run to s.size().
    auto length = [&](float seconds) { s.assign(static_cast<size_t>(seconds * rate), 0.0f); };
    switch (kind)
    {
        case DG_SOUND_DEAL:
        {
            // A card sliding off the deck: a breathy swish that brightens, then a light tap.
            float dur = 0.13f + 0.015f * v;
            length(dur + 0.03f);
            for (size_t i = 0; i < s.size(); i++)
            {
                float t = static_cast<float>(i) / rate;
                // Half a sine arc, silent at both ends, weighted from 0.4 up to 1 so that the
                // swish peaks late. Past dur it is zero, leaving the extra 0.03 s for the tap.
                float env = t < dur ? std::sin(DG_PI * t / dur) * (0.4f + 0.6f * t / dur) : 0.0f;
                s[i] = noise.Next() * env;
            }
            HighPass(s, 900.0f + 150.0f * v, rate);
            LowPass(s, 5200.0f + 400.0f * v, rate);
            // The tap is added after both filters, so it keeps its sharp edge. For variant 0 it
            // starts at about 0.12 s, just before the swish ends at 0.13 s.
            size_t tap = static_cast<size_t>(dur * 0.92f * rate);
            for (size_t i = tap; i < s.size(); i++)
            {
                float t = static_cast<float>(i - tap) / rate;
                s[i] += 0.6f * noise.Next() * std::exp(-t / 0.004f);
            }
            break;
        }
        case DG_SOUND_PICKUP:
        {
            // Fingers catching a card edge: a soft scrape and a small click.
            float dur = 0.07f + 0.01f * v;
            length(dur);
            for (size_t i = 0; i < s.size(); i++)
            {
                float t = static_cast<float>(i) / rate;
                s[i] = noise.Next() * Envelope(t, 0.004f, 0.02f + 0.003f * v) * 0.6f;
                // The second draw is a statement of its own because the order of two calls within
                // one expression is unspecified, and the samples could then differ between
                // compilers.
                s[i] += noise.Next() * std::exp(-t / 0.0015f);
            }
            HighPass(s, 1800.0f + 200.0f * v, rate);
            LowPass(s, 7000.0f, rate);
            break;
        }
        case DG_SOUND_DROP:
        {
            // A card landing on the cloth: a dull thump under a short snap.
            length(0.09f + 0.006f * v);
            float f = 150.0f + 18.0f * v;
            for (size_t i = 0; i < s.size(); i++)
            {
                float t = static_cast<float>(i) / rate;
                float snap = noise.Next() * std::exp(-t / (0.006f + 0.0008f * v));
                // The thump, at 150 Hz for variant 0 and 222 Hz for variant 4, outlasts the snap,
                // which dies away in a few milliseconds. A high-pass filter here, as in the other
                // noise sounds, would thin it out.
                float thump = std::sin(2 * DG_PI * f * t) * std::exp(-t / 0.025f);
                s[i] = 0.8f * snap + 0.7f * thump;
            }
            LowPass(s, 3800.0f + 300.0f * v, rate);
            break;
        }
        case DG_SOUND_TURN:
        {
            // A card flipped over: two quick flaps of air, the second brighter.
            length(0.11f + 0.008f * v);
            float gap = 0.035f + 0.004f * v;
            for (size_t i = 0; i < s.size(); i++)
            {
                float t = static_cast<float>(i) / rate;
                float a = Envelope(t, 0.003f, 0.012f);
                // The test on gap keeps a negative time out of Envelope before the second flap
                // starts.
                float b = t > gap ? 1.3f * Envelope(t - gap, 0.002f, 0.01f) : 0.0f;
                s[i] = noise.Next() * (a + b);
            }
            HighPass(s, 1200.0f + 100.0f * v, rate);
            LowPass(s, 6500.0f, rate);
            break;
        }
        case DG_SOUND_FOUNDATION:
        {
            // A bright chime; the game raises its pitch step by step with the card's rank.
            length(0.7f);
            const float f = 784.0f; // G5
            // Each row is a frequency ratio, a level and a decay in seconds. Higher partials fade
            // sooner, so the tone mellows as it rings; the 4.2 ratio is off the harmonic series
            // and gives a metallic edge.
            const float partials[4][3] = {
                {1.0f, 1.0f, 0.35f}, {2.0f, 0.45f, 0.18f}, {3.0f, 0.22f, 0.1f}, {4.2f, 0.1f, 0.05f}};
            for (size_t i = 0; i < s.size(); i++)
            {
                float t = static_cast<float>(i) / rate;
                float x = 0;
                for (auto &p : partials)
                {
                    x += p[1] * std::sin(2 * DG_PI * f * p[0] * t) * Envelope(t, 0.002f, p[2]);
                }
                s[i] = x;
            }
            break;
        }
    }
    // Fade the last few milliseconds so no sound ends in a click.
    size_t fade = std::min(s.size(), static_cast<size_t>(rate / 200));
    // Runs backwards from the last sample, which is multiplied by 0. The fade lasts 5 ms, or the
    // whole sound if that is shorter. The chime needs it most, as its main partial is still at
    // about 0.14 when the buffer ends.
    for (size_t i = 0; i < fade; i++)
    {
        s[s.size() - 1 - i] *= static_cast<float>(i) / fade;
    }
    // Scaling comes last, so the filters and the fade cannot shift the final peak.
    Normalise(s, kind == DG_SOUND_FOUNDATION ? 0.6f : 0.7f);
    return s;
}

// --- MIDI ---

std::vector<uint8_t> DgEncodeEndOfGameTune()
{
    struct Event
    {
        uint32_t tick;
        int order; // note-offs before note-ons at the same tick
        std::vector<uint8_t> bytes;
    };
    std::vector<Event> events;
    // Has to agree with the division in the file header below, where 0x01e0 is 480; changing only
    // one of them alters the tempo.
    const int eighth = 240; // 480 ticks a quarter note
    // Queues a note-on and its note-off. The off comes 10 ticks early, so a key struck again
    // straight away is released first: an eighth from tick 0 ends at 230. The length must be more
    // than 10.
    auto note = [&](int channel, int key, uint32_t start, uint32_t length, int velocity)
    {
        events.push_back({start,
                          1,
                          {static_cast<uint8_t>(0x90 | channel), static_cast<uint8_t>(key),
                           static_cast<uint8_t>(velocity)}});
        events.push_back(
            {start + length - 10, 0, {static_cast<uint8_t>(0x80 | channel), static_cast<uint8_t>(key), 64}});
    };
    // Tempo (140 beats a minute), instruments: marimba melody, bass, soft strings.
    events.push_back({0, -1, {0xff, 0x51, 0x03, 0x06, 0x8a, 0x1b}});
    // Program numbers count from 0 in the file, so 12 is General MIDI's instrument 13, the
    // marimba. The order of -1 puts these set-up events ahead of the first notes at tick 0.
    events.push_back({0, -1, {0xc0, 12}});
    events.push_back({0, -1, {0xc1, 33}});
    events.push_back({0, -1, {0xc2, 48}});
    // Controller 7 is channel volume, here 70 of 127 for the strings.
    events.push_back({0, -1, {0xb2, 7, 70}});
    // Melody in eighths: (key, length).
    static const int kMelody[][2] = {{72, 2}, {76, 2}, {79, 2}, {84, 2},                            // C
                                     {81, 2}, {77, 2}, {81, 2}, {84, 2},                            // F
                                     {83, 2}, {79, 2}, {86, 2}, {83, 2},                            // G
                                     {84, 4}, {79, 2}, {76, 2},                                     // C
                                     {77, 1}, {81, 1}, {84, 1}, {81, 1}, {77, 1}, {81, 1}, {84, 2}, // F
                                     {76, 1}, {79, 1}, {84, 1}, {79, 1}, {76, 1}, {79, 1}, {84, 2}, // C
                                     {86, 2}, {83, 2}, {79, 2}, {77, 2},                            // G7
                                     {84, 8}};                                                      // C
    // Each melody row adds up to 8 eighths, one bar, so t ends at 64 * 240 = 15360. That equals
    // the eight bars of bass and chords below; a row of another length would pull the parts out of
    // step.
    uint32_t t = 0;
    for (auto &m : kMelody)
    {
        note(0, m[0], t, static_cast<uint32_t>(m[1] * eighth), 104);
        t += static_cast<uint32_t>(m[1] * eighth);
    }
    const uint32_t end = t;
    static const int kRoots[8] = {48, 53, 43, 48, 53, 48, 43, 48};
    static const int kChords[8][3] = {{60, 64, 67}, {60, 65, 69}, {59, 62, 67}, {60, 64, 67},
                                      {60, 65, 69}, {60, 64, 67}, {59, 62, 65}, {60, 64, 67}};
    const uint32_t bar = 8 * eighth;
    for (int b = 0; b < 8; b++)
    {
        uint32_t start = b * bar;
        if (b < 7)
        {
            for (int q = 0; q < 4; q++)
            {
                // Quarter notes alternate between the root and the fifth, 7 semitones up: 48, 55,
                // 48, 55 in the first bar. The last bar holds its root under the long final melody
                // note.
                note(1, kRoots[b] + (q % 2 ? 7 : 0), start + q * 2 * eighth, 2 * eighth, 92);
            }
        }
        else
        {
            note(1, kRoots[b], start, bar, 92);
        }
        for (int k : kChords[b])
        {
            note(2, k, start, bar, 60);
        }
    }
    // Notes were queued part by part, so they must be put in time order before the deltas are
    // taken, or the unsigned subtraction below would wrap. The stable sort leaves full ties in the
    // order they were queued.
    std::stable_sort(events.begin(), events.end(),
                     [](const Event &a, const Event &b)
                     { return a.tick != b.tick ? a.tick < b.tick : a.order < b.order; });

    std::vector<uint8_t> track;
    // Writes a MIDI variable-length number: 7 bits a byte, highest group first, with the top bit
    // set on all but the last byte. The groups are collected low first and emitted in reverse, so
    // 480 becomes 0x83 0x60. Zero still yields one byte, and five bytes hold any 32-bit value.
    auto varlen = [&](uint32_t v)
    {
        uint8_t buf[5];
        int n = 0;
        buf[n++] = static_cast<uint8_t>(v & 0x7f);
        while (v >>= 7)
        {
            buf[n++] = static_cast<uint8_t>(0x80 | (v & 0x7f));
        }
        while (n)
        {
            track.push_back(buf[--n]);
        }
    };
    uint32_t now = 0;
    for (auto &e : events)
    {
        varlen(e.tick - now);
        now = e.tick;
        track.insert(track.end(), e.bytes.begin(), e.bytes.end());
    }
    // The track ends an eighth after the last bar, leaving the final notes room to ring out. The
    // last note-offs fall at 15350, so the delta is 250.
    varlen(end + 240 > now ? end + 240 - now : 0);
    track.insert(track.end(), {0xff, 0x2f, 0x00});

    // Header of 6 bytes: format 0, one track, 480 ticks a quarter note. MIDI sizes are big-endian,
    // unlike those in the WAVE files.
    std::vector<uint8_t> out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xe0};
    out.insert(out.end(), {'M', 'T', 'r', 'k'});
    uint32_t len = static_cast<uint32_t>(track.size());
    out.insert(out.end(), {static_cast<uint8_t>(len >> 24), static_cast<uint8_t>(len >> 16),
                           static_cast<uint8_t>(len >> 8), static_cast<uint8_t>(len)});
    out.insert(out.end(), track.begin(), track.end());
    return out;
}

// --- Jobs ---

static bool DgSoundFile(const DgContext &ctx, int number, DgSoundKind kind, int variant)
{
    char name[32];
    std::snprintf(name, sizeof(name), "/Main/%04d.dat", number);
    // The same rate must go to both calls, or the sound would play at the wrong pitch and speed.
    std::vector<uint8_t> wav = DgEncodeWave(DgSynthesiseSound(kind, variant, DG_SOUND_RATE), DG_SOUND_RATE);
    return DgWriteFile(ctx.out + name, wav.data(), wav.size());
}

void DgAddSoundJobs(std::vector<DgJob> &jobs)
{
    struct Family
    {
        int first;
        DgSoundKind kind;
        int count;
    };
    // Each row gives the first file number, the kind and the number of variants. Files are
    // numbered on from the first, such as 0210 to 0214, so a count above 10 would run into the
    // next family.
    static const Family kFamilies[] = {{210, DG_SOUND_DEAL, 5},
                                       {220, DG_SOUND_PICKUP, 5},
                                       {230, DG_SOUND_DROP, 5},
                                       {240, DG_SOUND_TURN, 5},
                                       {250, DG_SOUND_FOUNDATION, 1}};
    for (auto &f : kFamilies)
    {
        // The job holds its own copy of the row, and the first file that fails to write ends that
        // family's job with false.
        jobs.push_back({"sounds " + std::to_string(f.first), [f](const DgContext &c)
                        {
                            for (int i = 0; i < f.count; i++)
                            {
                                if (!DgSoundFile(c, f.first + i, f.kind, i))
                                {
                                    return false;
                                }
                            }
                            return true;
                        }});
    }
    jobs.push_back({"end of game tune", [](const DgContext &c)
                    {
                        std::vector<uint8_t> mid = DgEncodeEndOfGameTune();
                        return DgWriteFile(c.out + "/Main/0200.dat", mid.data(), mid.size());
                    }});
}
