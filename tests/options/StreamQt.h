#pragma once

#include <QByteArray>
#include <QString>
#include <ostream>

// Lets the tests add Qt strings to GoogleTest failure messages.
inline std::ostream& operator<<(std::ostream& os, const QString& s)
{
    return os << s.toStdString();
}

inline std::ostream& operator<<(std::ostream& os, const QByteArray& b)
{
    return os << b.toStdString();
}
