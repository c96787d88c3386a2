#pragma once

#include "widgets/acc_confirm.h"

// The question put before typed work is dropped: "common.discardChanges"
// with "common.keepEditing" (no) and "common.discard" (yes, in the error red).
// Dialogs ask it on Escape or their close control; forms when leaving would
// drop changes they could not store.
AccQuestion accDiscardQuestion();
