#pragma once
// ModulesScreens: the sub-registry of the settings module's screens: the cameras page ('mCAM'),
// the board editor ('mSED'), the System page ('mSYS'), the Lights page ('mLIG'), the boards
// page ('mSET'), the log viewer ('mLOG') and the features screen ('mFET'). It creates their
// controllers, registers them under their four-character ids, clears their control pointers
// before screen changes, forwards the features screen's graphics and deletes them.

#include "mwin/MWinScreenDescriptor.h"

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

    // The screens in their creation and registration order.
    static const _MWinScreenDescriptor *GetDescriptors(int *count);
    // The controller of a screen id, null for an id that is not one of the seven.
    MWinCollectionController *GetController(unsigned id) const;
    // Each is fatal when the controller does not exist.
    CamerasCC *GetCamerasCC();
    SetsEditCC *GetSetsEditCC();
    LightsCC *GetLightsCC();
    SetsCC *GetSetsCC();
    SystemCC *GetSystem() const;
    LogCC *GetLog() const;
    FeaturesCC *GetFeatures() const;

private:
    static constexpr int NUM_ENTRIES = 7;
    MWinScreens *m_screens = nullptr;
    MWinCollectionController *m_controllers[NUM_ENTRIES] = {};
};
