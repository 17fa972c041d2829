/*
 * Sends one score to the high-score service and turns the short answer into a result code and a
 * popup. ScoresSubmitScore checks the entry and the connection, has the entry written as JSON,
 * compresses and encrypts it with the key from the settings, posts it and passes the answer to
 * ScoresSubmitInterpretReply. The host serves only for messages and may be null, in which case the
 * result code is the sole report. The JSON text and the encoded body are owned here and freed on
 * each path once they exist.
 */
#include "screens/players/ScoresSubmit.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "engine/core/EngDebug.h"
#include "engine/core/EngInternet.h"
#include "engine/core/EngJson.h"
#include "engine/core/EngLanguages.h"
#include "engine/core/EngMemory.h"
#include "engine/core/EngSecuritySettings.h"
#include "engine/core/EngCurlInterface.h"
#include "engine/core/EngZlib.h"
#include "screens/players/ScoresMain.h"

namespace
{
const char *const kSubmitPath = "/cgi-bin/common/scores/Scores.fcgi";
const unsigned kReplyBufferSize = 16;

const char *Text(const char *token, const char *english)
{
    return EngLanguagesGetStringOrDefault(token, english);
}

// Shows a popup only when popups are allowed.
void Popup(ScoresHost *host, const char *title, const char *text, double close_after = 0.0)
{
    // A null host stands for "no popups": ScoresSubmitScore drops its host when CanShowPopup says
    // no. Anyone calling ScoresSubmitInterpretReply directly has to make that check first.
    if (host)
        host->ShowPopup(title, text, close_after);
}
} // namespace

EngUInt32 ScoresSubmitDateValue(const _EngMiscDate *date)
{
    // Packs a date into one number that sorts by date: 15 March 2024 gives 2024 x 750 + 3 x 50 +
    // 15 = 1518165. Days stay below 50 and month and day together reach at most 631, below 750, so
    // valid dates never share a value. A null date gives 0.
    return date ? (EngUInt32)(date->year * 750 + date->month * 50 + date->day) : 0;
}

char *ScoresSubmitBuildJson(int program, EngUInt16 game_version, EngUInt32 set_num, const _ScoresScore *entry)
{
    if (!entry)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return nullptr;
    }
    // The texts are bounded copies: an entry need not be terminated.
    const std::string name(entry->name, strnlen(entry->name, sizeof(entry->name)));
    const std::string code(entry->country_code, strnlen(entry->country_code, sizeof(entry->country_code)));
    const std::string social(entry->social_name, strnlen(entry->social_name, sizeof(entry->social_name)));
    try
    {
        // The numbers are stored as doubles, which hold any 32-bit value exactly, so large deal
        // numbers are not rounded by the casts. The caller frees the returned string with EngFree;
        // null means that the entry was null or the JSON code threw.
        EngJsonObject o;
        o["ac"] = "Sub";
        o["ver"] = 1.0;
        o["prog"] = (double)program;
        o["gver"] = (double)game_version;
        o["set"] = (double)set_num;
        o["uid"] = (double)entry->user_id;
        o["name"] = name;
        o["cc"] = code;
        o["fb"] = social;
        o["v1"] = (double)entry->score;
        o["v2"] = (double)entry->time;
        o["v3"] = (double)entry->deal_number;
        o["v4"] = (double)entry->extra_value;
        o["f1"] = (double)entry->won;
        o["f2"] = (double)entry->chosen_deal;
        o["f3"] = (double)entry->mark;
        o["f4"] = (double)entry->speed_code;
        o["date"] = (double)ScoresSubmitDateValue(&entry->date);
        // A fixed value; the entry's own platform field is not sent.
        o["plat"] = "W";
        return EngJsonWriteObjectToString(o);
    }
    catch (const std::exception &e)
    {
        DebugError(ENG_FUNC, "json::Exception <%s>", e.what());
        return nullptr;
    }
}

_ScoresSubmitResult ScoresSubmitInterpretReply(const char *reply, unsigned size, EngUInt16 game_version,
                                               ScoresHost *host)
{
    const char *sorry = Text("Common_Sorry", "Sorry");
    const char *error = Text("Common_Error", "Error");
    // The reply must be zero-terminated as well as 3 to 19 bytes long, since the cases below read
    // from offset 3 up to the terminator.
    if (!reply || size < 3 || size > 19)
    {
        Popup(host, error,
              Text("Score_InternetProblemCommunicating", "Problem encountered communicating with Quillfen"));
        return SCORES_SUBMIT_NO_ANSWER;
    }
    // A valid answer is a blank, a letter, one more character and then any details from offset 3.
    // Without the leading blank the switch gets 0 and ends in the default case.
    switch (reply[0] == ' ' ? reply[1] : 0)
    {
    case 'A':
        Popup(host, Text("Scores_Congratulations", "Congratulations!"),
              Text("Score_SubmittedScore", "Your score was submitted successfully!"), 3.0);
        return SCORES_SUBMIT_OK;
    case 'D':
        Popup(host, "", Text("Score_BetterScoreExists", "You have already submitted as good a score or better."),
              3.0);
        return SCORES_SUBMIT_BETTER_EXISTS;
    case 'V':
    {
        // Both numbers start at 0, so a reply that lacks them falls through to the error texts
        // instead of using undefined values.
        unsigned a = 0, b = 0;
        sscanf(reply + 3, "%u %u", &a, &b);
        // The first number must repeat the version this game sent, and only a higher second one
        // means the game is out of date. For version 650, " V 650 660" asks for an update, while "
        // V 650 650" and " V 640 660" are reported as errors.
        if (a == game_version && game_version < b)
        {
            Popup(host, "",
                  Text("Scores_OldVersionNormal",
                       "This game is out of date - you need to download the latest version."));
            return SCORES_SUBMIT_OLD_VERSION;
        }
        char text[128];
        // Tells apart the remaining cases: the first number is not this game's version, the second
        // is equal to it, or the second is lower.
        if (a != game_version)
            snprintf(text, sizeof(text), "Problem reading high scores list  [GV%d > CGV%d]", game_version, (int)a);
        else if (b == game_version)
            snprintf(text, sizeof(text), "Problem reading high scores list  [V SAME %d]", (int)b);
        else
            snprintf(text, sizeof(text), "Problem reading high scores list  [V%d > V%d]", game_version, (int)b);
        DebugError(ENG_FUNC, "%s", text);
        Popup(host, error, text);
        return SCORES_SUBMIT_ERROR;
    }
    case 'X':
        DebugError(ENG_FUNC, "CE: %.16s", reply + 3);
        Popup(host, sorry, "There was a problem submitting your score.");
        return SCORES_SUBMIT_ERROR;
    default:
        DebugError(ENG_FUNC, "CE: Unknown [%.19s].", reply);
        Popup(host, sorry, "Unknown problem while submitting.");
        return SCORES_SUBMIT_ERROR;
    }
}

_ScoresSubmitResult ScoresSubmitScore(int program, EngUInt16 game_version, EngUInt32 set_num,
                                      const _ScoresScore *entry, ScoresHost *host, int *, int timeout_seconds)
{
    // Dropping the host once here silences all later messages, including those of
    // ScoresSubmitInterpretReply, while the submission itself goes on.
    if (host && !host->CanShowPopup())
        host = nullptr;
    const char *error = Text("Common_Error", "Error");
    if (!entry)
    {
        DebugError(ENG_FUNC, "Parameters error");
        Popup(host, error, Text("Common_InternalError", "Internal Error"));
        return SCORES_SUBMIT_ERROR;
    }
    // Comes before any network work, so an entry that fails the check never leaves the machine.
    if (!ScoresMainIsScoreValid(entry, false))
    {
        Popup(host, "Error", "Internal Error 1");
        return SCORES_SUBMIT_ERROR;
    }
    if (!EngInternetIsConnected())
    {
        Popup(host, error, Text("Misc_NoInternetConnection", "No connection to internet found"));
        return SCORES_SUBMIT_NO_INTERNET;
    }
    char *json = ScoresSubmitBuildJson(program, game_version, set_num, entry);
    if (!json)
    {
        Popup(host, "Error", "Internal Error 3");
        return SCORES_SUBMIT_ERROR;
    }
    // Must precede the post below, which holds up this function until an answer, a failure or the
    // timeout.
    if (host)
        host->ShowWaitMessage(Text("Score_SubmittingScore", "Submitting your score..."));
    const char *key = EngSecuritySettingsGetValue(SCORES_SETTING_KEY, "");
    char *body = nullptr;
    // A key of fewer than 8 characters leaves body null, so nothing is sent and the function ends
    // with Internal Error 4. The length passed for the JSON includes its terminator.
    if (strlen(key) < 8)
        DebugError(ENG_FUNC, "No high-score submission key is set");
    else
        body = EngZlibEncryptCompressAndEncodeToBase64Data(key, json, (unsigned)strlen(json) + 1, 0, 0, nullptr);
    // Freed before body is tested, so that the failure path releases it too.
    EngFree(json, false, "EngJsonWriteObjectToString");
    if (!body)
    {
        Popup(host, "Error", "Internal Error 4");
        return SCORES_SUBMIT_ERROR;
    }

    const char *communicating =
        Text("Score_InternetProblemCommunicating", "Problem encountered communicating with Quillfen");
    const char *base = ScoresMainGetServiceAddress();
    std::string url = std::string(base) + kSubmitPath;
    // The nothrow form returns null when memory runs out, which the test below relies on. The
    // unique_ptr keeps the object alive until the reply has been interpreted, as data is obtained
    // from it.
    std::unique_ptr<CurlInterface> curl(new (std::nothrow) CurlInterface("ScoresSub", 0));
    if (!curl)
    {
        EngFree(body, false, "EngZlib");
        DebugErrorCode(ENG_FUNC, 'OMEM');
        return SCORES_SUBMIT_ERROR;
    }
    bool ok = false;
    // Without a service address nothing is posted; ok stays false and the caller gets
    // SCORES_SUBMIT_NO_ANSWER, as after a failed download.
    if (!base[0])
        DebugError(ENG_FUNC, "No high-score service address is set");
    else
        ok = curl->DownloadFromUrlWithPostData(url.c_str(), nullptr, kReplyBufferSize, body,
                                               (unsigned)strlen(body) + 1, true, timeout_seconds, nullptr);
    EngFree(body, false, "EngZlib");
    const char *data = ok ? curl->GetDownloadedData() : nullptr;
    if (!ok || !data)
    {
        // A failed post may still have brought some bytes; up to 16 of them go to the log, and the
        // size is tested first so that the pointer is used only when there are any.
        const char *got = curl->GetDownloadedDataSize() ? curl->GetDownloadedData() : nullptr;
        DebugError(ENG_FUNC, "Problem submitting [%.16s].", got ? got : "(no data)");
        Popup(host, error, communicating);
        return SCORES_SUBMIT_NO_ANSWER;
    }
    return ScoresSubmitInterpretReply(data, curl->GetDownloadedDataSize(), game_version, host);
}
