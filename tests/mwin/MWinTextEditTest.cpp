// The text edit: length, the four input types, editing keys, the end of an edit and its
// binding, copy and paste through the system clipboard, and the text-entry popup.

#include "engine/pc/EngClipboard_PC.h"
#include "engine/pc/EngWindow.h"
#include "mwin/MWinTextEdit.h"
#include "tests/mwin/MWinControlTestSupport.h"

using namespace mwin_test;

namespace
{
std::vector<int> text_events;
void RecordText(MWin *, _MWinButtonCallbackInfo *info, int, int)
{
    text_events.push_back(info->text_event);
}
std::vector<int> results;
void RecordResult(MWin *, char result, void *)
{
    results.push_back(result);
}

class MWinTextEditTest : public ControlSuite
{
protected:
    void SetUp() override
    {
        ControlSuite::SetUp();
        text_events.clear();
        results.clear();
        edit = MWinTextEdit::From(
            window->AddButton("TE", MWIN_BUTTON_TEXT_EDIT, MWIN_TEXBUT_NONE, "", 100, 100, 200, 24));
        ASSERT_NE(edit, nullptr);
        edit->SetCallback(RecordText, 0, 0, 0);
        edit->TextEditSetLength(40);
    }
    void TearDown() override
    {
        mwin->ClosePopupIfOn();
        ControlSuite::TearDown();
    }
    void Type(const std::string &text)
    {
        for (unsigned char ch : text)
            mwin->HandleInputEvent(ENG_INPUT_CHAR, ch, 0);
    }
    std::string Edited(int type, const std::string &typed)
    {
        edit->TextEditSetText("");
        edit->TextEditSetInputType(type);
        edit->TextEditStartEditing(1);
        Type(typed);
        std::string text = edit->TextEditGetText();
        edit->TextEditTurnOffEditing(0);
        return text;
    }
    MWinTextEdit *edit = nullptr;
};
} // namespace

TEST_F(MWinTextEditTest, EachInputTypeFiltersWhatIsTyped)
{
    struct
    {
        int type;
        const char *typed, *expected;
    } cases[] = {
        {MWIN_TEXT_INPUT_NUMBER, "-1.5", "-1.5"},
        {MWIN_TEXT_INPUT_NUMBER, "1.2.3", "1.23"},
        {MWIN_TEXT_INPUT_NUMBER, "1-2a", "12"},
        {MWIN_TEXT_INPUT_DOTTED, "192.168.0.1", "192.168.0.1"},
        {MWIN_TEXT_INPUT_DOTTED, "1234", "123"},
        {MWIN_TEXT_INPUT_DOTTED, ".1..2", "1.2"},
        {MWIN_TEXT_INPUT_NO_SPACE, "me @host\t.org", "me@host.org"},
        {MWIN_TEXT_INPUT_ANY, "a #b$ c", "a b c"},
        {MWIN_TEXT_INPUT_NUMBER, "#$7", "7"},
    };
    for (auto c : cases)
        EXPECT_EQ(Edited(c.type, c.typed), c.expected) << c.type << " " << c.typed;
}

TEST_F(MWinTextEditTest, LengthKeysAndTheEndOfAnEdit)
{
    edit->TextEditSetLength(600);
    EXPECT_TRUE(LogLastHas("Length too long: 600"));
    EXPECT_EQ(Edited(0, std::string(520, 'x')).size(), 511u);

    edit->TextEditSetLength(5);
    char name[6] = "";
    edit->TextEditRegisterTextVariable(name, sizeof(name));
    text_events.clear();
    Move(150, 110);
    Click(150, 110);
    ASSERT_TRUE(edit->TextEditIsEditing()) << "a click starts editing";
    Type("abcde");
    Key(13);
    EXPECT_STREQ(name, "abcde");
    EXPECT_EQ(text_events, std::vector<int>({1}));
    Move(150, 110); // the end of an edit re-reads the system pointer
    Key(13);
    ASSERT_TRUE(edit->TextEditIsEditing()) << "a text of the maximum length is still editable";
    Key(36);  // Home
    Key(46);  // Delete: "bcde"
    Key(35);  // End
    Key(8);   // Backspace: "bcd"
    Key(37);  // Left
    Type("X"); // "bcXd"
    EXPECT_STREQ(edit->TextEditGetTextP(), "bcXd");
    Key(27);
    EXPECT_STREQ(name, "bcXd") << "Escape keeps the typed text";
    EXPECT_EQ(text_events, std::vector<int>({1, 0}));

    MWinTextEdit *number =
        MWinTextEdit::From(window->AddButton("N", MWIN_BUTTON_TEXT_EDIT, MWIN_TEXBUT_NONE, "", 100, 200, 200, 24));
    number->TextEditSetLength(10);
    int value = -1;
    number->TextEditRegisterIntVariable(&value);
    for (auto c : {std::pair<const char *, int>{"12ab", 12}, {"ab", 0}, {"-7", -7}})
    {
        number->TextEditSetText("");
        number->TextEditStartEditing(1);
        Type(c.first);
        number->TextEditTurnOffEditing(1);
        EXPECT_EQ(value, c.second) << c.first;
    }

    // A click outside ends the edit.
    number->TextEditStartEditing(1);
    Click(500, 400);
    EXPECT_FALSE(number->TextEditIsEditing());
}

TEST_F(MWinTextEditTest, CopyAndPasteGoThroughTheSystemClipboard)
{
    edit->TextEditSetInputType(MWIN_TEXT_INPUT_NO_SPACE);
    ASSERT_TRUE(EngClipboardSetText_PC("pa ste\xe9"));
    edit->TextEditStartEditing(1);
    Type("x");
    EngKeyStates[17] = 2; // Ctrl held
    Key(86);
    EXPECT_TRUE(LogHas("PASTE"));
    Type("v");
    EXPECT_STREQ(edit->TextEditGetTextP(), "xpaste\xe9") << "the space is refused, the rest goes in";
    EngKeyStates[17] = 0;
    Type("\x16"); // Ctrl+V as a character
    EXPECT_STREQ(edit->TextEditGetTextP(), "xpaste\xe9paste\xe9");

    Type("\x03"); // Ctrl+C
    char back[64];
    ASSERT_TRUE(EngClipboardGetText_PC(back, sizeof(back)));
    EXPECT_STREQ(back, "xpaste\xe9paste\xe9");
    edit->TextEditTurnOffEditing(0);

    // No room at the caret: nothing is pasted.
    edit->TextEditSetLength(3);
    edit->TextEditSetText("abc");
    edit->TextEditStartEditing(1);
    Type("\x16");
    EXPECT_STREQ(edit->TextEditGetTextP(), "abc");
}

TEST_F(MWinTextEditTest, TheTextEntryPopupWritesTheCallersBuffer)
{
    char buffer[16] = "Old";
    EXPECT_FALSE(mwin->PopupGetText("T", "M", nullptr, 5, RecordResult, nullptr));
    EXPECT_TRUE(LogLastHas("No text var."));
    EXPECT_FALSE(mwin->PopupGetText("T", "M", buffer, 0, RecordResult, nullptr));
    EXPECT_TRUE(LogLastHas("No max len."));
    ASSERT_TRUE(mwin->PopupGetText("Name", "Your name:", buffer, sizeof(buffer), RecordResult, nullptr));
    MWinTextEdit *entry = MWinTextEdit::From(mwin->GetPopupTextEdit());
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->TextEditIsEditing());
    EXPECT_EQ(entry->TextEditGetLength(), 15);
    Type("er");
    Key(13);
    mwin->Tick();
    EXPECT_FALSE(mwin->IsPopupOn());
    EXPECT_EQ(results, std::vector<int>({1}));
    EXPECT_STREQ(buffer, "Older");

    ASSERT_TRUE(mwin->PopupGetText(nullptr, nullptr, buffer, sizeof(buffer), RecordResult, nullptr));
    Key(27); // ends the edit
    Key(27); // presses Cancel
    mwin->Tick();
    EXPECT_EQ(results, std::vector<int>({1, 0}));
    EXPECT_FALSE(mwin->PopupGetText_Mobile("T", "M", buffer, 5, nullptr, nullptr));
    EXPECT_TRUE(LogLastHas("Not mobile."));
}

// One click on OK or Cancel while the popup's field is being edited ends the edit and answers:
// the click is not used up by ending the edit.
TEST_F(MWinTextEditTest, OneClickOnAPopupButtonWhileItsFieldEditsAnswersIt)
{
    struct Case
    {
        const char *button;
        int result;
    } cases[] = {{"OK", MWIN_POPUP_RESULT_OK}, {"CANCEL", 0}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.button);
        results.clear();
        char buffer[16] = "";
        ASSERT_TRUE(mwin->PopupGetText("Name", "Your name:", buffer, sizeof(buffer), RecordResult, nullptr));
        MWinTextEdit *entry = MWinTextEdit::From(mwin->GetPopupTextEdit());
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(entry->TextEditIsEditing());
        Type("Max");
        MWinButton *b = mwin->GetPopupWindow()->GetButtonFromID(c.button, 1);
        ASSERT_NE(b, nullptr);
        const _Dimension *s = b->GetScreenAreaP();
        Click(s->x + s->width / 2, s->y + s->height / 2);
        mwin->Tick();
        EXPECT_FALSE(mwin->IsPopupOn()) << "the first click answered";
        EXPECT_EQ(results, std::vector<int>({c.result}));
        EXPECT_STREQ(buffer, "Max");
    }
}

// In a screen, a click on a button while a field is edited ends the edit (its text is written
// and reported) and presses the button; a click on the field itself goes on editing.
TEST_F(MWinTextEditTest, AClickOnAnotherControlWhileEditingEndsTheEditAndPressesIt)
{
    char buffer[16] = "Ann";
    edit->TextEditRegisterTextVariable(buffer, sizeof(buffer));
    AddPush(window, "NEXT", 100, 200);
    Click(150, 112);
    ASSERT_TRUE(edit->TextEditIsEditing());
    Type("a");
    Click(120, 112);
    EXPECT_TRUE(edit->TextEditIsEditing()) << "a click in the field moves the caret";
    events.clear();
    Click(130, 210);
    EXPECT_FALSE(edit->TextEditIsEditing());
    EXPECT_STREQ(buffer, "Anna");
    EXPECT_EQ(text_events, std::vector<int>({0}));
    EXPECT_EQ(events, std::vector<std::string>({"cb NEXT 0"}));
}

// Tab out of a field that is being edited after a click ends the edit and focuses the next
// control at once.
TEST_F(MWinTextEditTest, TabFromAClickedFieldMovesTheFocusOn)
{
    char buffer[16] = "Ann";
    edit->TextEditRegisterTextVariable(buffer, sizeof(buffer));
    MWinButton *next = AddPush(window, "NEXT", 100, 200);
    Click(150, 112);
    ASSERT_TRUE(edit->TextEditIsEditing());
    mwin->HandleInputEvent(ENG_INPUT_CHAR, 'a', 0);
    EXPECT_TRUE(Key(9));
    EXPECT_FALSE(edit->TextEditIsEditing());
    EXPECT_STREQ(buffer, "Anna") << "the edit is written";
    EXPECT_EQ(window->GetActiveButton(), next);
}

TEST_F(MWinTextEditTest, ALetterTheTextCannotHoldIsRefusedAndTold)
{
    edit->TextEditSetText("");
    edit->TextEditStartEditing(1);
    Type("Zo\xEB-");
    // Two CJK letters, the euro sign and a letter beyond the basic plane: none is kept, none
    // becomes another letter by its low byte (0x540D would otherwise be a carriage return).
    for (int code : {0x540D, 0x524D, 0x20AC, 0x1F600})
    {
        DebugClearLogs(0);
        EXPECT_TRUE(mwin->HandleInputEvent(ENG_INPUT_CHAR, code, 0)) << code << " is taken by the field";
        char line[64];
        snprintf(line, sizeof(line), "Letter U+%04X refused", code);
        EXPECT_TRUE(LogLastHas(line)) << line;
    }
    EXPECT_TRUE(edit->TextEditIsEditing()) << "a refused letter does not end the edit";
    Type("x");
    EXPECT_STREQ(edit->TextEditGetTextP(), "Zo\xEB-x");
    edit->TextEditTurnOffEditing(0);
}
