// The program's help: each help file of the program folder is an HTML page
// named after the file's base name (hvhelp.hlp is hvhelp.html), shown in a
// help window of its own; a context number is the page's anchor of that
// number. A missing page gives a clear message instead.
//
// Links in a page lead only to web pages (http and https, handed to the
// desktop's browser) and to files of the program folder (shown in the help
// window); any other link (another scheme, a file elsewhere, a path that
// climbs out of the folder) does nothing.
#pragma once

#include <functional>
#include <string>

class QUrl;
class QWidget;
class QTextBrowser;

namespace hv {

enum class HelpCommand { Context = 1, Close = 2, Contents = 3, HelpOnHelp = 4 };

// Carries out a help command on the help file (a plain file name in the
// program folder). Returns false when the page is missing (the message has
// been shown) or the command closed nothing.
bool showHelp(const std::string& helpFile, HelpCommand command, int context = 0);
// The open help window of a help file, or nullptr.
QTextBrowser* helpWindow(const std::string& helpFile);

enum class HelpLinkTarget { Ignore, HelpWindow, Browser };
// Where a link (already resolved against its page) leads; folder is the
// program folder.
HelpLinkTarget helpLinkTarget(const QUrl& link, const std::string& folder);
// How web links reach the browser (the desktop's by default; tests record
// them). Returns the previous opener.
std::function<void(const QUrl&)> installHelpLinkOpener(std::function<void(const QUrl&)> opener);

}  // namespace hv
