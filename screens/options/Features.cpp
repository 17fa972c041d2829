// The features screen: its layout table and the carousel.

#include "screens/options/Features.h"
#include "mwin/MWinScreenDescriptor.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "engine/graphics/EngFont.h"
#include "engine/graphics/EngTexture.h"
#include "mwin/MWinScreens.h"
#include "screens/options/OptionsHost.h"

namespace
{
using Def = _OptionsControlDef<FeaturesCollectionController>;
using C = FeaturesCollectionController;
const _MWinButtonType P = MWIN_BUTTON_PUSH, LB = MWIN_BUTTON_LABEL;
const char *const DEF = MWIN_TEXBUT_DEFAULT;
const _MWinTextAlign M = MWIN_ALIGN_CENTRE;

// Each row gives the member that receives the button, its name, type, look, text, language token,
// then x, y, width, height and alignment. The frame sits just outside the picture: 74 to 566
// across against 75 to 565.
const Def kFeaturesControls[] = {
    {&C::m_Title, "Title", LB, "Back1", "FEATURE", nullptr, 55, 15, 530, 45, M},
    {&C::m_Bg, "Bg", P, "Back1", "", nullptr, 55, 65, 530, 400, M},
    {&C::m_Heading, "Heading", LB, "Black", "Heading", nullptr, 105, 75, 430, 35, M},
    {&C::m_PicFrame, "PicFrame", LB, "Back3", "", nullptr, 74, 127, 492, 281, M},
    {&C::m_Pic, "Pic", LB, "Black", "", nullptr, 75, 130, 490, 275, M},
    {&C::m_Prev, "Prev", P, DEF, "<", nullptr, 75, 75, 25, 35, M},
    {&C::m_Next, "Next", P, DEF, ">", nullptr, 540, 75, 25, 35, M},
    {&C::m_Action, "Action", P, DEF, "Action", nullptr, 65, 425, 125, 30, M},
    {&C::m_Done, "Done", P, DEF, "Back", nullptr, 515, 425, 60, 30, M},
};
const _OptionsControlStyle kFeaturesStyle = {"Main", {1, 1, 1, 0.7f}, 1, 1.1f};
} // namespace

// --- Layout ---

FeaturesCollectionController::FeaturesCollectionController(MWinScreens *screens)
    : OptionsScreenLayout(screens, "Features", ENG_FUNC)
{
}

// Walks the same table that creates the controls, so a control added as a row is cleared here
// without further work.
void FeaturesCollectionController::ClearControlPointers()
{
    for (const Def &d : kFeaturesControls)
        this->*d.slot = nullptr;
}

bool FeaturesCollectionController::AddMainWinWindowButtonsToWindowNormal(MWinWindow *window)
{
    // A failed add does not end the method: the styling below still runs for the buttons that
    // exist, which is why each pointer is tested, and the result is returned at the end.
    const bool ok = OptionsAddControls(this, window, kFeaturesControls, kFeaturesStyle, ENG_FUNC);
    const _ColourRGBA title = {1, 1, 1, 0.8f}, bg = {0, 0, 0, 0.7f}, heading = {1, 1, 1, 0.75f};
    if (m_Title)
    {
        m_Title->SetTextColour(&title);
        m_Title->SetTextScale(1.6f, 1.74f);
    }
    if (m_Bg)
    {
        m_Bg->SetTextColour(&bg);
        m_Bg->SetTextScale(0.9f, 1.8f);
    }
    if (m_Heading)
    {
        m_Heading->SetTextColour(&heading);
        m_Heading->SetTextScale(1.3f, 1.42f);
    }
    return ok;
}

// --- Behaviour ---

FeaturesCC::FeaturesCC(MWinScreens *screens) : FeaturesCollectionController(screens), m_picture(new EngTexture())
{
}

FeaturesCC::~FeaturesCC()
{
    RemoveAllFeatures();
}

// Stores a copy and overwrites the caller's index with the real position, which GetFeature later
// checks. Adding may move the vector's storage, so pointers obtained earlier from GetFeature must
// not be kept across this call.
void FeaturesCC::AddFeature(const _FeatureInfo &feature)
{
    m_features.push_back(feature);
    m_features.back().index = (int)m_features.size() - 1;
}

_FeatureInfo *FeaturesCC::GetFeature(int n)
{
    if (n < 0 || n >= (int)m_features.size())
        return nullptr;
    if (m_features[n].index != n)
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        return nullptr;
    }
    return &m_features[n];
}

// Unloads the picture before the entries go, reports any entry whose index has drifted, and resets
// the current position to -1 so that the next StartingCB begins at the first entry.
void FeaturesCC::RemoveAllFeatures()
{
    ReleaseGraphics();
    for (int i = 0; i < (int)m_features.size(); i++)
    {
        if (m_features[i].index != i)
            DebugError(ENG_FUNC, "Invalid entry %d (%d).", i, m_features[i].index);
    }
    m_features.clear();
    m_current = -1;
}

bool FeaturesCC::CreateGraphics()
{
    _FeatureInfo *feature = m_current >= 0 ? GetFeature(m_current) : nullptr;
    // Having nothing to load counts as success. This path leaves a picture that is already loaded
    // in place, so a caller that changes the entry must call ReleaseGraphics first.
    if (!feature || feature->picture_file.empty() || !m_picture)
        return true;
    m_picture->Unload();
    return m_picture->LoadFromFile(feature->picture_file.c_str(), 0, 0, 0);
}

void FeaturesCC::ReleaseGraphics()
{
    if (m_picture)
        m_picture->Unload();
}

// With keep_right the left edge moves instead of the right. For a button at x 515 with width 60
// and a text 40 wide, the new width is 70 and x becomes 515 + 60 - 70 = 505, so the right edge
// stays at 575.
void FeaturesCC::FitToText(MWinButton *button, bool keep_right)
{
    if (!button)
        return;
    button->SetFontScaleForText();
    EngFont *font = button->GetFont();
    const char *text = button->GetTextP();
    if (!font || !text)
        return;
    float x, y, w, h;
    button->GetArea(&x, &y, &w, &h);
    const float width = font->GetStringWidth(text) + 30;
    button->SetPosAndSize(keep_right ? x + w - width : x, y, width, h);
}

void FeaturesCC::StartingCB(void *)
{
    if (m_current < 0)
        m_current = 0;
    CreateGraphics();
    if (m_Done)
    {
        m_Done->SetText("Back");
        FitToText(m_Done, true);
        m_Done->SetEscapeButtonForParentWindow();
    }
    // With fewer than two entries the arrows are hidden, so the action button takes over the x of
    // the left arrow (75 instead of 65) and keeps its own y. UpdateButtons later resizes it from
    // that x.
    if (GetNumFeatures() < 2 && m_Prev && m_Action)
    {
        float px, py, pw, ph, x, y, w, h;
        m_Prev->GetArea(&px, &py, &pw, &ph);
        m_Action->GetArea(&x, &y, &w, &h);
        m_Action->SetPosAndSize(px, y, w, h);
    }
    UpdateButtons();
}

// Run this after CreateGraphics, because the state of the texture decides whether a picture is
// attached or detached. A missing entry gives empty texts and hides the action button and both
// arrows.
void FeaturesCC::UpdateButtons()
{
    _FeatureInfo *feature = m_current >= 0 ? GetFeature(m_current) : nullptr;
    if (m_Title)
        m_Title->SetText(feature ? feature->title.c_str() : "");
    if (m_Heading)
        m_Heading->SetText(feature ? feature->heading.c_str() : "");
    if (m_Action)
    {
        if (feature && !feature->action_caption.empty())
        {
            m_Action->SetText(feature->action_caption.c_str());
            FitToText(m_Action, false);
            m_Action->Show();
        }
        else
        {
            m_Action->SetText("");
            m_Action->Hide();
        }
    }
    const bool arrows = feature && GetNumFeatures() >= 2;
    OptionsShowIf(m_Prev, arrows);
    OptionsShowIf(m_Next, arrows);
    if (m_Pic)
    {
        m_Pic->SetBackTexButToNone();
        if (m_picture && m_picture->IsOk())
            m_Pic->PictureAttachTextureToButton(m_picture.get(), 2);
        else
            m_Pic->PictureDetach();
    }
}

bool FeaturesCC::ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *)
{
    if (!button)
        return false;
    if (button == m_Done)
    {
        // The list lives for one visit only: it is emptied before going back, so the caller has to
        // add its entries again for the next one.
        RemoveAllFeatures();
        if (m_screens)
            m_screens->GoBack();
        return true;
    }
    if (button == m_Prev || button == m_Next)
    {
        const int n = GetNumFeatures();
        if (n > 0)
        {
            // Steps by one and wraps at both ends. With three entries, left from 0 gives -1 and
            // then 2, and right from 2 gives 3 and then 0.
            m_current += button == m_Prev ? -1 : 1;
            if (m_current < 0)
                m_current = n - 1;
            if (m_current >= n)
                m_current = 0;
        }
        // The release must come first, since CreateGraphics returns early for an entry without a
        // picture file and the previous entry's picture would stay on show.
        ReleaseGraphics();
        CreateGraphics();
        UpdateButtons();
        return true;
    }
    if (button == m_Action)
    {
        _FeatureInfo *feature = m_current >= 0 ? GetFeature(m_current) : nullptr;
        // An entry may have a caption but no address; the click is then handled without opening
        // anything.
        if (feature && !feature->action_address.empty() && m_game)
            m_game.Get<OptionsHost>()->OpenWebAddress(feature->action_address.c_str());
        return true;
    }
    return false;
}

const char *FeaturesCC::ScreenControlId(int i)
{
    return MWinScreenTableControlId(kFeaturesControls, i);
}
