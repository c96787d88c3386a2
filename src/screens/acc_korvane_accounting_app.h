#pragma once

#include <QCoroTask>
#include <QList>
#include <QWidget>

class AccApi;
class AccAuthGate;
class AccCaptionBar;
class AccLocaleController;
class AccResizeGrip;
class QVBoxLayout;

// The program's one window and the root of its interface: frameless, with its
// own caption bar on top (always left to right) and, below it, the screens in
// the current language's direction. A change of language re-labels everything
// in place and flips the direction below the caption; typed text and the
// sign-in are kept.
//
//   KorvaneAccountingApp window(*AccLocaleController::instance());
//   window.showMaximized();
//   window.run(api);          // the sign-in gate below the caption bar
class KorvaneAccountingApp : public QWidget
{
    Q_OBJECT

public:
    static constexpr QSize initialSize{1280, 800};
    static constexpr QSize minimumWindowSize{360, 640};
    static constexpr QRgb background = 0xFFF3F3F3;

    // The window with its caption bar and an empty body, placed by
    // initialGeometry() on the primary screen; its title is "app.title" in
    // the current language.
    explicit KorvaneAccountingApp(AccLocaleController &localeController, QWidget *parent = nullptr);
    ~KorvaneAccountingApp() override;

    // Shows the sign-in gate below the caption bar, over `api` (which outlives
    // the window). Once only.
    void run(AccApi &api);

    // Where the window opens (and returns to from maximised) on a screen
    // whose free area (without its panels) is `available`: 1280 by 800 at
    // most, no larger than that area (the minimum size aside), centred in
    // it and never above or left of it.
    static QRect initialGeometry(const QRect &available);

    AccLocaleController &localeController() const { return m_localeController; }
    AccCaptionBar *captionBar() const { return m_caption; }
    // Everything below the caption bar.
    QWidget *body() const { return m_body; }
    // The gate once run() has been called.
    AccAuthGate *gate() const { return m_gate; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    // Closing never drops work unasked: while the signed-in page holds work
    // (AccShellScreen::holdsWork) the close waits for the answer to its
    // question and happens on yes; without work it happens at once. (A print
    // preview on show takes the close first: it closes itself.)
    void closeEvent(QCloseEvent *event) override;

private:
    void placeGrips();
    QCoro::Task<> closeOnceAllowed();

    AccLocaleController &m_localeController;
    AccCaptionBar *m_caption = nullptr;
    QWidget *m_body = nullptr;
    QVBoxLayout *m_bodyLayout = nullptr;
    AccAuthGate *m_gate = nullptr;
    QList<AccResizeGrip *> m_grips;
    // The question about the work held is open, or was answered yes.
    bool m_asking = false;
    bool m_closeAllowed = false;
};
