#pragma once

class QWidget;

// Waits on what a change sets going in the program rather than on time.
//
//     page->setStatus(QStringLiteral("all"));
//     QVERIFY(bench.settle());          // the answers are in
//     QVERIFY(accLookSettled(window));  // laid out, relabelled, animations done
//     window->grab() ...

// Runs the event loop until one whole turn of it delivers nothing but timer
// ticks: whatever was posted (layouts, relabelling, deferred fitting,
// repaints, socket news, a queued call and what it posted in turn) has been
// handled. A timer that has not fired yet is not waited for. False when the
// queue did not come to rest in time.
[[nodiscard]] bool accDrainEvents(int timeoutMs = 5000);

// accDrainEvents, no animation under `root` still running, and each dialog
// over a window that was due to draw that window again under its dimming has
// done so: what a picture of `root` shows is its final look. False when that
// did not come in time.
[[nodiscard]] bool accLookSettled(QWidget *root, int timeoutMs = 10000);
