/*
 * Builds a shown window over the service bench and hosts pages in it without margins. The
 * destructor deletes the window with its pages first, then settles the service.
 */
#include "support/acc_page_bench.h"

#include <QPalette>
#include <QTest>
#include <QVBoxLayout>

AccPageBench::AccPageBench(AccServiceBenchOptions options, QSize window)
    : m_service(options), m_window(std::make_unique<QWidget>())
{
    m_window->resize(window);
    auto *layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    QPalette palette = m_window->palette();
    palette.setColor(QPalette::Window, QColor(0xEE, 0xF0, 0xF4));
    m_window->setPalette(palette);
    m_window->setAutoFillBackground(true);
    m_window->show();
    (void)QTest::qWaitForWindowExposed(m_window.get());
}

AccPageBench::~AccPageBench()
{
    // Pages go first, so that their requests end before the service does.
    m_window.reset();
    (void)m_service.settle();
}

// A child added to a window already on screen stays hidden until shown itself, hence the explicit
// show().
void AccPageBench::place(QWidget *page)
{
    page->setParent(m_window.get());
    m_window->layout()->addWidget(page);
    page->show();
}
