#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QString>

namespace scenovo {

// A forward reader over JSON text in UTF-8, for decoding large files straight
// into records without building a QJsonDocument first. It takes only the
// strict grammar (RFC 8259, no byte order mark, no escapes in keys) and
// refuses whatever QJsonDocument would read differently or where that is not
// plain (lone surrogates, numbers out of range, control characters in
// strings): a caller that meets a failure decodes the text through
// QJsonDocument instead, so the reader never changes what a file means.
//
// Every call returns false once the reader has failed; failed() tells a
// failure from the end of an object or array.
class JsonReader
{
public:
    explicit JsonReader(QByteArrayView text);

    bool failed() const { return m_failed; }
    // Marks the reader failed; returns false for `return r.fail();`.
    bool fail();

    // At "{" / "[": consumes it.
    bool enterObject();
    bool enterArray();
    // The next member of the object entered last: true with its key, false at
    // the closing brace (consumed) or on failure. `first` starts true.
    bool nextMember(bool &first, QByteArrayView &key);
    // The next element of the array entered last, as nextMember.
    bool nextElement(bool &first);

    // At null: consumes it and returns true. Otherwise consumes nothing.
    bool takeNull();
    // Each reads one value of its type; anything else fails.
    bool readString(QString &out);
    // The raw bytes of a string without escapes (after validating them);
    // strings holding escapes fail.
    bool readPlainString(QByteArrayView &out);
    bool readBool(bool &out);
    bool readNumber(double &out);
    // Any one value, checked but not decoded; `span` receives its text.
    bool skipValue(QByteArrayView *span = nullptr);
    // Only white space is left.
    bool atEnd();

private:
    void skipSpace();
    bool expect(char c);
    bool scanString(QByteArrayView &raw, bool &escaped, bool &ascii);
    bool decodeEscaped(QByteArrayView raw, QString &out);
    bool skipValueAt(int depth);

    const char *m_at;
    const char *m_end;
    bool m_failed = false;
    // Short texts recur (times, stages, input names): equal ones share one
    // storage, which a million records otherwise pay for one by one.
    QHash<QByteArrayView, QString> m_shortTexts;
};

} // namespace scenovo
