// Implementation of the shared text, path and file helpers.
#include "Helpers.h"

#include "os/Cp936.h"
#include "ui/Geometry.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <limits>

namespace zq {

// Walks whole code points instead of UTF-16 units, so a surrogate pair is kept or dropped as one
// and never cut in half.
QString FitColumns(const QString& text, int width, const QString& /*fill*/) {
    const QList<uint> chars = text.toUcs4();
    int total = 0;
    qsizetype taken = 0; // characters of `text` kept, in code units
    qsizetype unit = 0;
    for (uint ch : chars) {
        if (total >= width) break;
        int cols = os::cp936Columns(ch);
        qsizetype units = ch > 0xFFFF ? 2 : 1;
        // With width 3, "汉字" reaches total 2 after the first character; the second would make 4,
        // so the result is "汉" and one blank, again three columns.
        if (total + cols > width) {
            // A two-column character with only one column left: a blank stands in.
            return text.left(taken) + QLatin1Char(' ');
        }
        total += cols;
        unit += units;
        taken = unit;
    }
    if (total >= width) {
        if (width <= 0 && !text.isEmpty()) return QStringLiteral(" ");
        return text.left(taken);
    }
    return text + QString(width - total, QLatin1Char(' '));
}

// An empty separator counts as not found, and then the whole text is the part before and "" the
// part after. "a=b=c" split at "=" gives "a" and "b=c".
QString SplitHead(const QString& text, const QString& separator, bool before) {
    qsizetype p = separator.isEmpty() ? -1 : text.indexOf(separator, 0, Qt::CaseSensitive);
    if (p < 0) return before ? text : QString();
    return before ? text.left(p) : text.mid(p + separator.size());
}

namespace {
qsizetype lastSeparator(const QString& path) {
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}
} // namespace

// Returns the part without its closing separator; "" when there is none, which is where the
// recursion in MakeFolders ends.
QString GetFolderPart(const QString& path) {
    qsizetype p = lastSeparator(path);
    return p < 0 ? QString() : path.left(p);
}

QString GetFilePart(const QString& path) {
    qsizetype p = lastSeparator(path);
    return p < 0 ? path : path.mid(p + 1);
}

bool FileExists(const QString& path) {
    if (path.isEmpty()) return false;
    QFileInfo info(NativePath(path));
    if (!info.isFile()) return false;
    // isFile() says nothing about permission, so the file is opened once to prove that it can be
    // read.
    QFile f(info.filePath());
    if (!f.open(QIODevice::ReadOnly)) return false;
    f.close();
    return true;
}

// Calls itself for the parent until it meets an existing or empty one, then creates on the way
// back. For "a/b/c.txt" with isFile, the inner call makes "a" and this one "a/b". On failure the
// folders already made stay.
bool MakeFolders(const QString& path, bool isFile) {
    QString folder = GetFolderPart(path);
    QDir root;
    if (!folder.isEmpty() && !QFileInfo::exists(NativePath(folder))) {
        if (!MakeFolders(folder, true)) return false;
        if (!root.mkdir(NativePath(folder))) return false;
    }
    if (!isFile && !path.isEmpty() && !QFileInfo::exists(NativePath(path))) {
        if (!root.mkdir(NativePath(path))) return false;
    }
    return true;
}

// Only the inside of the literal is prepared; the enclosing apostrophes are the caller's to add.
QString SqlQuote(const QString& text) {
    QString out = text;
    out.replace(QLatin1Char('\''), QStringLiteral("''"));
    return out;
}

QString NativePath(const QString& stored) {
    QString p = stored;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::toNativeSeparators(p);
}

QString StoredPath(const QString& path) {
    QString p = path;
    p.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return p;
}

QString StoredPath(const QString& folder, const QString& name) {
    QString a = StoredPath(folder);
    QString b = StoredPath(name);
    while (a.size() > 1 && a.endsWith(QLatin1Char('\\'))) a.chop(1);
    while (b.startsWith(QLatin1Char('\\'))) b.remove(0, 1);
    if (a.isEmpty() || b.isEmpty()) return a + b;
    // After the trimming only a lone "\" can still end this way, so "\" and "x" give "\x" with a
    // single backslash.
    if (a.endsWith(QLatin1Char('\\'))) return a + b;
    return a + QLatin1Char('\\') + b;
}

QString JoinPath(const QString& folder, const QString& name) {
    // Without a folder the name keeps its leading separator, so an absolute path passes through
    // whole. With a folder the leading separators go: "/a" and "/b" give "/a/b".
    if (folder.isEmpty()) return NativePath(name);
    QString a = NativePath(folder);
    QString b = NativePath(name);
    while (a.size() > 1 && a.endsWith(QDir::separator())) a.chop(1);
    while (b.startsWith(QDir::separator())) b.remove(0, 1);
    if (b.isEmpty()) return a;
    if (a.endsWith(QDir::separator())) return a + b;
    return a + QDir::separator() + b;
}

QString JoinPath(std::initializer_list<QString> parts) {
    QString out;
    bool first = true;
    for (const QString& p : parts) {
        out = first ? NativePath(p) : JoinPath(out, p);
        first = false;
    }
    return out;
}

// Takes a sign, ASCII digits and one point, and stops at the first other character. There is no
// exponent: "1e5" gives 1, and "-3.5.2" gives -3.5.
double Val(const QString& text) {
    QString s = text.trimmed();
    qsizetype i = 0;
    QString number;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) number += s[i++];
    bool digits = false, point = false;
    for (; i < s.size(); ++i) {
        QChar c = s[i];
        if (c.isDigit() && c.unicode() < 128) {
            number += c;
            digits = true;
        } else if (c == '.' && !point) {
            number += c;
            point = true;
        } else {
            break;
        }
    }
    // A lone sign or point is no number.
    if (!digits) return 0.0;
    return number.toDouble();
}

int ValInt(const QString& text) {
    double v = Val(text);
    // Clamped before the cast, because converting a double outside the range of int is undefined.
    // Both limits are whole numbers, so rounding cannot leave the range again; 2.5 gives 2 and 3.5
    // gives 4.
    v = std::clamp(v, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max()));
    return static_cast<int>(ui::roundBankers(v));
}

namespace {
const QCollator& nameCollator() {
    // Built once at first use and then shared. Numeric mode puts "A2" before "A10".
    static const QCollator collator = [] {
        QCollator c(QLocale(QLocale::Chinese, QLocale::China));
        c.setNumericMode(true);
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}
} // namespace

bool NameLess(const QString& a, const QString& b) {
    // Latin letters and digits before Chinese names, as the Windows lists showed them.
    auto han = [](const QString& s) { return !s.isEmpty() && s.front().script() == QChar::Script_Han; };
    // Decided here when just one of the names starts with a Chinese character; the other goes
    // first. An empty name counts as not Chinese.
    if (han(a) != han(b)) return han(b);
    int r = nameCollator().compare(a, b);
    // Names the collator finds equal, such as "TV" and "tv", are ordered by code unit, so only
    // identical names tie and the order does not depend on the input.
    return r != 0 ? r < 0 : a < b;
}

void SortNames(QStringList& names) { std::stable_sort(names.begin(), names.end(), NameLess); }

} // namespace zq
