#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QString>

#include <exception>

// Failures that are not an answer of the service: the connection could not be
// made or broke, an answer could not be read, a local file could not be read.
// Pages show them through AccNetworkErrors::friendlyMessage(); answers of the
// service with a status of 400 or more are AccApiException instead.
class AccTransportException : public std::exception
{
public:
    explicit AccTransportException(QString text);

    // The text of the failure as the platform reports it.
    const QString &text() const { return m_text; }
    const char *what() const noexcept override;

private:
    QString m_text;
    QByteArray m_what;
};

// The network stack gave up on a request before any HTTP answer arrived.
class AccNetworkException : public AccTransportException
{
public:
    AccNetworkException(QNetworkReply::NetworkError code, QString text);

    QNetworkReply::NetworkError code() const { return m_code; }

private:
    QNetworkReply::NetworkError m_code;
};

// A signed write (POST, PUT, PATCH or DELETE) went out and its answer was
// lost: the connection closed or went silent before the answer came. The
// service may have done it, so it is never sent again by itself; whoever
// shows the service's data reads it again (AccLostAnswers) and the user is
// told to check before trying again.
class AccOutcomeUnknownException : public AccNetworkException
{
public:
    using AccNetworkException::AccNetworkException;
};

// An answer arrived but cannot be read: its bytes are not valid in their
// charset, or its content type cannot be parsed.
class AccFormatException : public AccTransportException
{
public:
    using AccTransportException::AccTransportException;
};

// A local file (an upload, the preferences store) cannot be read or written.
class AccFileException : public AccTransportException
{
public:
    using AccTransportException::AccTransportException;
};
