#pragma once
// ModulesScreens: the sub-registry of the settings module's screens: the cameras page ('mCAM'),
// the board editor ('mSED'), the System page ('mSYS'), the Lights page ('mLIG'), the boards
// page ('mSET'), the log viewer ('mLOG') and the features screen ('mFET'). It creates their
// controllers, registers them under their four-character ids, clears their control pointers
// before screen changes, forwards the features screen's graphics and deletes them.

class MWinScreens;
class CamerasCC;
class SetsEditCC;
class SystemCC;
class LightsCC;
class SetsCC;
class LogCC;
class FeaturesCC;

class ModulesScreens
{
public:
    // Fatal without a registry or when a controller cannot be made.
    explicit ModulesScreens(MWinScreens *screens);
    ~ModulesScreens();
    ModulesScreens(const ModulesScreens &) = delete;
    ModulesScreens &operator=(const ModulesScreens &) = delete;

    // Registers all seven (each is tried); true only when every one was registered.
    bool RegisterScreens();
    void ClearButtonPointers();
    // The features screen's picture again when it is the current screen; false only when that
    // picture does not load.
    bool CreateGraphics();
    void ReleaseGraphics();

    // Each is fatal when the controller does not exist.
    CamerasCC *GetCamerasCC();
    SetsEditCC *GetSetsEditCC();
    LightsCC *GetLightsCC();
    SetsCC *GetSetsCC();
    SystemCC *GetSystem() const { return m_system; }
    LogCC *GetLog() const { return m_log; }
    FeaturesCC *GetFeatures() const { return m_features; }

private:
    MWinScreens *m_screens = nullptr;
    CamerasCC *m_cameras = nullptr;
    SetsEditCC *m_sets_edit = nullptr;
    SystemCC *m_system = nullptr;
    LightsCC *m_lights = nullptr;
    SetsCC *m_sets = nullptr;
    LogCC *m_log = nullptr;
    FeaturesCC *m_features = nullptr;
};
