#pragma once

#include <QString>

// The address of the accounting service.
//
// The hosted service lives at accCanonicalApiBase(). Older installations may
// still hold one of its legacy forms in their preferences (its API host name,
// the plain-HTTP form, or the address followed by /public); those all stand for
// the canonical address and are rewritten to it.

// The hosted service over HTTPS, without a trailing "/". Also the default.
QString accCanonicalApiBase();

// The host name the hosted service used to answer on.
QString accLegacyApiHost();

// Trims the text and removes exactly one trailing "/", if there is one.
QString normalizeApiBase(const QString &text);

// Maps an address to the one the client uses: a legacy form of the hosted
// service becomes the canonical address, anything else stays as normalised
// (in its own letter case). Idempotent.
QString resolveApiBase(const QString &text);

class AccApiSettings
{
public:
    // The preference that holds the service address.
    static constexpr const char *kBaseUrlKey = "korvane_acc_api_base";

    // The address to use: the canonical address when nothing (or only blanks)
    // is stored; otherwise the resolved stored address. A stored legacy address
    // is rewritten once to the canonical one. Throws AccSettingsException when
    // the preferences store cannot be read or written.
    static QString loadBaseUrl();
};
