#pragma once
// The features screen ('mFET'): a carousel of feature descriptions, one at a time (a title, a
// heading, a picture and an optional action button that opens a web page), with arrows that
// step through the list and wrap around, and a button to leave. A caller fills the list
// (AddFeature) and switches to the screen; the registry reloads the picture when the graphics
// device is re-created while the screen is shown.

#include <memory>
#include <string>
#include <vector>

#include "records/GameIds.h"
#include "screens/options/OptionsLayout.h"

class EngTexture;

// One entry of the feature list; an empty text is no text.
struct _FeatureInfo
{
    int index = 0; // the entry's own position in the list
    std::string title, heading, picture_file, action_caption, action_address;
};

class FeaturesCollectionController : public OptionsScreenLayout
{
public:
    explicit FeaturesCollectionController(MWinScreens *screens);
    bool AddMainWinWindowButtonsToWindowNormal(MWinWindow *window) override;

    MWinButton *m_Title = nullptr, *m_Bg = nullptr, *m_Heading = nullptr, *m_PicFrame = nullptr;
    MWinButton *m_Pic = nullptr, *m_Prev = nullptr, *m_Next = nullptr, *m_Action = nullptr, *m_Done = nullptr;

protected:
    void ClearControlPointers() override;
};

class FeaturesCC : public FeaturesCollectionController
{
public:
    static constexpr unsigned SCREEN_ID = KIV_SCREEN_FEATURES;
    static constexpr const char *SCREEN_NAME = "FeaturesCC";
    static const char *ScreenControlId(int i);

    explicit FeaturesCC(MWinScreens *screens);
    ~FeaturesCC() override;

    void StartingCB(void *data) override;
    bool ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *info) override;

    void AddFeature(const _FeatureInfo &feature);
    int GetNumFeatures() const { return (int)m_features.size(); }
    // The entry at position n; null outside the list or for an entry whose index is not n.
    _FeatureInfo *GetFeature(int n);
    void RemoveAllFeatures();
    int GetCurrentIndex() const { return m_current; }

    // Loads the current entry's picture; false only when it does not load.
    bool CreateGraphics();
    void ReleaseGraphics();
    EngTexture *GetPicture() const { return m_picture.get(); }
    void UpdateButtons();

private:
    // Gives a push button the width of its text plus 30, keeping its right edge (keep_right) or x.
    static void FitToText(MWinButton *button, bool keep_right);

    std::vector<_FeatureInfo> m_features;
    std::unique_ptr<EngTexture> m_picture;
    int m_current = -1;
};
