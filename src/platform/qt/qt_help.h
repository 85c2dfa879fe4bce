// The program's help: each help file of the program folder is an HTML page
// named after the file's base name (hvhelp.hlp is hvhelp.html), shown in a
// help window of its own; a context number is the page's anchor of that
// number. A missing page gives a clear message instead.
#pragma once

#include <string>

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

}  // namespace hv
