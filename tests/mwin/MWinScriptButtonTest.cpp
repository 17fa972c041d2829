// The script text: tags and paragraphs, line counts, the scrollbar, the first drawn paragraph
// and the wheel.

#include "engine/graphics/EngFont.h"
#include "mwin/MWinScriptButton.h"
#include "tests/mwin/MWinControlTestSupport.h"

#include <string>

using namespace mwin_test;

namespace
{
// Holds a script control of 300 by 120 with a real font, since line counts and wrapping depend on
// measured text.
class MWinScriptTextTest : public ControlSuite
{
protected:
    void SetUp() override
    {
        ControlSuite::SetUp();
        ASSERT_TRUE(font.CreateFromFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, 0, 20, 32, 126,
                                            nullptr, 0, 0.5f, 0.5f, 0, 10, 0, 0, 0, 0, 1));
        ASSERT_GE(mwin->GetFonts()->AddUserFontPointer("Main", &font), 0);
        script = MWinScriptButton::Add(window, "S", MWIN_TEXBUT_NONE, 100, 100, 300, 120);
        ASSERT_NE(script, nullptr);
        script->SetFont("Main");
    }
    void TearDown() override
    {
        mwin->GetFonts()->RemoveAllFonts();
        ControlSuite::TearDown();
    }
    // Keeps the text in a member, because the paragraphs hold only offsets and Text cuts them out
    // of this copy.
    void Set(const std::string &text)
    {
        buffer = text;
        script->SetScriptText(buffer.data());
    }
    // The end offset is exclusive. A missing paragraph gives "?", which cannot be mistaken for an
    // empty one.
    std::string Text(int n)
    {
        const _MWinScriptParagraph *p = script->GetParagraph(n);
        return p ? buffer.substr(p->start, p->end - p->start) : "?";
    }
    EngFont font;
    MWinScriptButton *script = nullptr;
    std::string buffer;
};
} // namespace

TEST_F(MWinScriptTextTest, TagsStartParagraphsWithTheirStyleAndAlignment)
{
    // The digit is the style and the two signs around it give the alignment: "<1<" is 0, "<2>" is
    // 1 and ">3>" is 2. The line breaks end the paragraphs and belong to no text.
    Set("<1<Title\n<2>centred\n>3>right");
    ASSERT_EQ(script->GetNumParagraphs(), 3);
    const int styles[] = {1, 2, 3}, aligns[] = {0, 1, 2};
    const char *texts[] = {"Title", "centred", "right"};
    for (int i = 0; i < 3; i++)
    {
        EXPECT_EQ(script->GetParagraph(i)->style, styles[i]);
        EXPECT_EQ(script->GetParagraph(i)->align, aligns[i]);
        EXPECT_EQ(Text(i), texts[i]);
    }

    // The first three look like tags but are not complete or valid ones, so they stay as text in a
    // paragraph without a style (-1). Only ">1<" starts a new one.
    Set("<x< <9< <1| >1<own");
    ASSERT_EQ(script->GetNumParagraphs(), 2);
    EXPECT_EQ(script->GetParagraph(0)->style, -1);
    EXPECT_EQ(Text(0), "<x< <9< <1| ");
    EXPECT_EQ(script->GetParagraph(1)->style, 1);
    EXPECT_EQ(script->GetParagraph(1)->align, -1) << "the control's own alignment";

    Set("Label>0>Value\nnext\n\nlast");
    ASSERT_EQ(script->GetNumParagraphs(), 5);
    EXPECT_EQ(script->GetParagraph(0)->ends_line, 0);
    EXPECT_EQ(script->GetParagraph(0)->lines + script->GetParagraph(1)->lines, 1) << "one shared line";
    EXPECT_EQ(Text(3), "");
    EXPECT_EQ(script->GetParagraph(3)->lines, 1) << "an empty paragraph takes a line";
    EXPECT_EQ(script->GetParagraph(4)->first_line, 3);
}

TEST_F(MWinScriptTextTest, ATextEndingInATagKeepsItsTextWithAnEmptyLastParagraph)
{
    Set("abc<1<");
    ASSERT_EQ(script->GetNumParagraphs(), 2);
    EXPECT_EQ(Text(0), "abc");
    EXPECT_EQ(Text(1), "");
    EXPECT_FALSE(LogHas("Bad start pos"));
    EXPECT_EQ(script->GetParagraph(1)->style, 1);
}

TEST_F(MWinScriptTextTest, ALongParagraphCountsAllItsLines)
{
    std::string words;
    for (int i = 0; i < 300; i++)
        words += "word ";
    script->SetArea(100, 100, 60, 120); // one word per line
    Set(words + "\nend");
    ASSERT_EQ(script->GetNumParagraphs(), 2);
    EXPECT_GE(script->GetParagraph(0)->lines, 300) << "no wrap at 256";
    // Lines count from 0, so the second paragraph starts at the number of lines the first one
    // takes.
    EXPECT_EQ(script->GetParagraph(1)->first_line, script->GetParagraph(0)->lines);
}

TEST_F(MWinScriptTextTest, TheScrollbarAppearsOnlyForATextThatDoesNotFit)
{
    Set("Short");
    EXPECT_FALSE(script->IsScrollbarShown());
    EXPECT_FLOAT_EQ(script->GetTextWidth(), 300);

    std::string lines;
    for (int i = 0; i < 30; i++)
        lines += "Line " + std::to_string(i) + "\n";
    Set(lines);
    ASSERT_TRUE(script->IsScrollbarShown());
    MWinVertScrollbar *bar = script->GetScrollbar();
    ASSERT_NE(bar, nullptr);
    // The highest position puts the last line at the bottom: 30 lines with 6 visible would give
    // 24.
    EXPECT_DOUBLE_EQ(bar->GetMax(), script->GetTotalLines() - script->GetVisibleLines());
    EXPECT_NEAR(bar->GetMin(), -0.1, 1e-6);
    // The bar takes its room from the text, so the text is narrower than the full 300 as long as
    // the bar is shown.
    EXPECT_LT(script->GetTextWidth(), 300);

    // Position 2.5 starts at display line 2.
    script->SetScrollPos(2.5f);
    int skip = -1;
    EXPECT_EQ(script->FindFirstParagraph(&skip), 2);
    EXPECT_EQ(skip, 0);

    // The wheel towards the start from 0.5 reaches 0.
    script->SetScrollPos(0.5f);
    // The wheel acts on the control under the pointer, so the pointer is first moved inside its
    // area.
    Move(150, 150);
    mwin->HandleInputEvent(ENG_INPUT_WHEEL, 1, 2);
    // A whole line back from 0.5 would be -0.5; the position stops at 0.
    EXPECT_FLOAT_EQ(script->GetScrollPos(), 0);
    mwin->HandleInputEvent(ENG_INPUT_WHEEL, -2, 2);
    EXPECT_FLOAT_EQ(script->GetScrollPos(), 2) << "two lines on";

    // A scrolled page draws.
    ASSERT_TRUE(BeginFrame());
    mwin->RenderMain();
    EndFrame();

    // An empty text has no paragraph at all, unlike an empty line within a text, and the scrollbar
    // goes away again.
    Set("");
    EXPECT_EQ(script->GetNumParagraphs(), 0);
    EXPECT_FALSE(script->IsScrollbarShown());
}

TEST_F(MWinScriptTextTest, StylesAndFonts)
{
    // Styles 0 and 5 are both refused but with different messages, while 1 can be set.
    EXPECT_FALSE(script->SetStyle(0, 1, 0, 0, 1, 1));
    EXPECT_TRUE(LogLastHas("Style 0 is the button style and cannot be changed"));
    EXPECT_FALSE(script->SetStyle(5, 1, 0, 0, 1, 1));
    EXPECT_TRUE(LogLastHas("Invalid style num 5"));
    EXPECT_TRUE(script->SetStyle(1, 1, 0, 0, 1, 1.5f));

    MWinScriptButton *plain = MWinScriptButton::Add(window, "P", MWIN_TEXBUT_NONE, 0, 0, 100, 100);
    plain->SetFont(MWIN_FONT_DEFAULT);
    char text[] = "Unmeasured\ntext";
    plain->SetScriptText(text);
    // Splitting into paragraphs needs no font; only the line counts do, and they stay at 0.
    EXPECT_EQ(plain->GetNumParagraphs(), 2);
    EXPECT_EQ(plain->GetTotalLines(), 0) << "no registered font: nothing measured";
}

TEST_F(MWinScriptTextTest, TheScriptPopupShowsTheTextWithItsButtons)
{
    // The lambda captures nothing, so it can reach the list only because it is static. As a static
    // it outlives the test and is cleared first.
    static std::vector<int> results;
    results.clear();
    char text[] = "<1>Rules\nMove the cards to the foundations.";
    ASSERT_TRUE(mwin->PopupScript("Help", nullptr, text, MWIN_TEXBUT_NONE, 300, 150, 1, 0, 0,
                                  [](MWin *, char result, void *) { results.push_back(result); }, nullptr));
    MWinScriptButton *s = MWinScriptButton::From(mwin->GetPopupScript());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetNumParagraphs(), 2);
    // The script's width of 300 plus the 20 of the window is the least the popup can have.
    EXPECT_GE(mwin->GetPopupWindow()->GetWidth(), 320);
    Key(13);
    mwin->Tick();
    EXPECT_EQ(results, std::vector<int>({1}));
    EXPECT_FALSE(mwin->IsPopupOn());
}
