/*
 * Keeps a failure's text both as a QString and as UTF-8 bytes.
 */
#include "core/acc_transport_exception.h"

#include <utility>

AccTransportException::AccTransportException(QString text)
    : m_text(std::move(text)), m_what(m_text.toUtf8())
{
}

const char *AccTransportException::what() const noexcept
{
    // Points into m_what, so it is valid only while the exception lives.
    return m_what.constData();
}

AccNetworkException::AccNetworkException(QNetworkReply::NetworkError code, QString text)
    : AccTransportException(std::move(text)), m_code(code)
{
}
