#pragma once

#include "theme/acc_theme.h"

#include <QStackedWidget>
#include <QString>

#include <functional>
#include <optional>

class AccAdaptiveBar;
class AccBusyButton;
class AccEmptyState;
class AccSpinner;
class QVBoxLayout;

// The body of a document form under its top bar: a centred spinner while the
// form loads, its failure (an error icon, the text and a retry that calls
// `retry`), or the form itself, which the page builds in content().
//
//   m_body = new AccFormBody([this] { m_state->loadSetup(); }, this);
//   m_body->placeUnder(m_topBar);
//   ... build the header, the lines and the footer in m_body->content() ...
//   m_body->setSections(m_header, m_linesBlock, m_footer);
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

    // Lays the page this body belongs to out as one column, edge to edge:
    // `topBar` above, the body in all the height left. The page has no
    // layout yet.
    void placeUnder(QWidget *topBar);
    // Fills content() top to bottom: `header`, a one-pixel rule, `lines`
    // (which takes the height left) and `footer`; returns the rule.
    QWidget *setSections(QWidget *header, QWidget *lines, QWidget *footer);
    // The column of content() that setSections() made.
    QVBoxLayout *sections() const { return m_sections; }

private:
    AccSpinner *m_spinner = nullptr;
    AccEmptyState *m_error = nullptr;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_sections = nullptr;
};

// A button of a form's top bar: `kind`, with `glyph` before its text; a
// filled one draws its glyph and its busy spinner in white.
AccBusyButton *accFormBarButton(char16_t glyph, AccButtonKind kind, QWidget *parent);

// The back button at the start of a form's top bar, named `name`: an arrow
// that turns with the reading direction.
AccBusyButton *accFormBackButton(const QString &name, QWidget *parent);

// A form's top bar named `name` that moves what does not fit into its menu:
// the surface colour with a rule under it, 12 px at the sides and 8 above
// and below.
AccAdaptiveBar *accFormTopBar(const QString &name, QWidget *parent);

// Gives `page` (named `name`) the surface colour behind its parts.
void accSetFormSurface(QWidget *page, const QString &name);

// A widget whose height never follows its width: a block that takes the
// height its layout gives it (a wrapping text inside it would otherwise make
// its height for the width its minimum).
class AccFlexibleBox : public QWidget
{
public:
    explicit AccFlexibleBox(QWidget *parent = nullptr) : QWidget(parent) {}
    bool hasHeightForWidth() const override { return false; }
};
