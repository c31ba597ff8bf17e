// Help > About Pixelkiln: the dialog frmAbout with the program's name and
// version, its copyright and licence (the LICENSE file, built in as
// ":/about/LICENSE") and the libraries it runs on, each with the version
// that the library itself or its headers give.
#pragma once

#include "app/about.h"

class QDialog;
class QWidget;

// What the dialog says, with Qt as the program runs it at the top of the
// libraries.
AboutText programAboutText();

// The dialog of `window`, made on first use, and shown.
QDialog* showAboutBox(QWidget* window);
