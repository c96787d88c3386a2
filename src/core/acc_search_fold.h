#pragma once

#include <QString>
#include <QStringView>

// Search text as a reader sees it. The lists, pickers and lookups that
// filter rows themselves compare both sides in this form, so that spellings a
// user cannot tell apart on screen or on the keyboard find the same rows:
// - letter case ("Erbil", "erbil");
// - alef with hamza above or below, with madda and wasla, and alef ("إناء",
//   "أناء", "آناء", "اناء");
// - the Persian and Kurdish kaf and the Arabic one ("کیک", "كيك");
// - the Persian and Kurdish yeh, alef maqsura and the Arabic yeh ("علی",
//   "على", "علي");
// - tatweel ("كـيك"), the Arabic diacritics (harakat, shadda, sukun,
//   superscript alef, Quranic marks) and invisible format characters (the
//   zero-width non-joiner of Persian, direction marks and isolates).
// Other letters stay as they are: Kurdish "ێ", "ۆ", "ڵ" and Turkish "ş", "ç"
// are letters of their own. Text sent to the service is never folded.
QString accSearchFold(QStringView text);

// Whether `text` holds `query` once both are folded; an empty query (after
// folding) is held by every text.
bool accSearchHolds(QStringView text, QStringView query);
