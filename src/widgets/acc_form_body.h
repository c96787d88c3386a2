#pragma once

#include "theme/acc_theme.h"

#include <QStackedWidget>
#include <QString>

#include <functional>
#include <optional>

class AccBusyButton;
class AccEmptyState;
class AccSpinner;

// The body of a document form under its top bar: a centred spinner while the
// form loads, its failure (an error icon, the text and a retry that calls
// `retry`), or the form itself, which the page builds in content().
//
//   m_body = new AccFormBody([this] { m_state->loadSetup(); }, this);
//   auto *column = new QVBoxLayout(m_body->content());
//   ...
//   m_body->showState(m_state->loading(), m_state->loadError());
class AccFormBody : public QStackedWidget
{
    Q_OBJECT

public:
    explicit AccFormBody(std::function<void()> retry, QWidget *parent = nullptr);

    AccSpinner *spinner() const { return m_spinner; }
    AccEmptyState *errorState() const { return m_error; }
    QWidget *content() const { return m_content; }
    // The spinner while loading, else the failure's text when there is one,
    // else the content.
    void showState(bool loading, const std::optional<QString> &error);

private:
    AccSpinner *m_spinner = nullptr;
    AccEmptyState *m_error = nullptr;
    QWidget *m_content = nullptr;
};

// A button of a form's top bar: `kind`, with `glyph` before its text; a
// filled one draws its glyph and its busy spinner in white.
AccBusyButton *accFormBarButton(char16_t glyph, AccButtonKind kind, QWidget *parent);

// A widget whose height never follows its width: a block that takes the
// height its layout gives it (a wrapping text inside it would otherwise make
// its height for the width its minimum).
class AccFlexibleBox : public QWidget
{
public:
    explicit AccFlexibleBox(QWidget *parent = nullptr) : QWidget(parent) {}
    bool hasHeightForWidth() const override { return false; }
};
