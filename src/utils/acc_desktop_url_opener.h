#pragma once

class QUrl;

// Hands `url` to the desktop's default handler (the browser for web
// addresses). The shell passes it to what opens download addresses.
void accOpenUrlOnDesktop(const QUrl &url);
