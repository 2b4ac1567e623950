#pragma once
// The texts of the embedded browser's own: the page shown when a load fails, the dialogs a
// page opens, the note shown while a page is slow, and the notes on the pages' downloads.
// The browser fills in the places marked %1, %2 and %3.

#include <string_view>

namespace lanpo {

// What went wrong with a page's load, one line each.
struct LoadFailureTexts {
    std::string_view serverError;     // the server answered with an error; %1 its status
    std::string_view badCertificate;  // the server's certificate was refused
    std::string_view serverNotFound;  // the server's name resolves to nothing
    std::string_view timedOut;
    std::string_view offline;      // no network, or the address is unreachable
    std::string_view refused;      // nobody answers at the server's address
    std::string_view interrupted;  // the connection broke off
    std::string_view otherError;   // %1 the engine's error number
    std::string_view pageEnded;    // the page's process ended again and again
    // The page itself (HTML): %1 what went wrong, %2 the address its button loads again, %3
    // the seconds until the browser does so itself, %4 the page's title. The texts come in
    // escaped.
    std::string_view page;
};

// The notes of the main window's tray icon on what a page downloaded.
struct PageDownloadTexts {
    std::string_view savedTitle;   // %1 the file's name
    std::string_view savedText;    // %1 the folder it is in
    std::string_view failedTitle;  // %1 the file's name
    std::string_view failedText;
    // What ended while the tray was quiet after a note, told in one: %1 how many
    // (title), %1 the download folder (text).
    std::string_view heldTitle;
    std::string_view heldText;
    // The name of a download whose server names none usable.
    std::string_view defaultFileName;
};

struct BrowserTexts {
    // The title of the browser's own pages and of the dialogs a page opens (alert, confirm,
    // prompt); their buttons; and the question before leaving a page that asks to be kept.
    std::string_view title;
    std::string_view ok;
    std::string_view cancel;
    std::string_view leaveQuestion;
    // Before the text of a dialog from a frame of another site: %1 the frame's origin.
    std::string_view otherSiteSays;
    // Shown in the browser while the page's first answer is slow.
    std::string_view loading;
    LoadFailureTexts loadFailure;
    PageDownloadTexts downloads;
};

}  // namespace lanpo
