#pragma once

#include <QString>

class QWidget;

// Types any Unicode text (Arabic included, which QTest::keyClicks cannot) into
// the widget, one key press per character, as a keyboard would.
void accTypeText(QWidget *widget, const QString &text);
