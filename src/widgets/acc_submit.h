#pragma once

#include <QCoroTask>

class QWidget;

// Runs a save and reports its outcome in a snack bar over the window of
// `context`: "common.saved" when `action` completes (the result is true);
// the service's message (AccApiException) or the short text of any other
// failure when it fails (the result is false). When `context` is gone by
// then, nothing is shown and the result is still given. It sets no busy flag,
// closes no dialog and lets no failure through; the caller acts on the
// result:
//
//   if (co_await accSubmit(this, m_repositories.customers().saveStaff(body)) && self)
//       reload();
QCoro::Task<bool> accSubmit(QWidget *context, QCoro::Task<> action);
