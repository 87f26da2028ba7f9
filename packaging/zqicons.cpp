// zqicons OUTDIR SVG...: the hicolor icon theme of the package, each drawing as PNG sizes and scalable.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

// Renders each SVG into seven PNG sizes and copies the drawing itself into the scalable folder.
// The first failure ends the run, leaving the icons already written in place.
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: zqicons OUTDIR SVG...\n");
        return 2;
    }
    const QDir out(args[0]);
    for (const QString& svg : args.mid(1)) {
        QSvgRenderer renderer(svg);
        if (!renderer.isValid()) {
            std::fprintf(stderr, "zqicons: %s is no drawing\n", qPrintable(svg));
            return 1;
        }
        // Drops only the last suffix, so "a.b.svg" becomes the icon name "a.b".
        const QString name = QFileInfo(svg).completeBaseName();
        for (int size : {16, 24, 32, 48, 64, 128, 256}) {
            QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
            // A new QImage holds uninitialised pixels; without the fill they would show wherever
            // the drawing is transparent.
            image.fill(Qt::transparent);
            QPainter p(&image);
            renderer.render(&p);
            // The painter must let go of the image before it is saved.
            p.end();
            // One arg() replaces both marks: size 48 gives hicolor/48x48/apps.
            const QString folder = out.filePath(QStringLiteral("hicolor/%1x%1/apps").arg(size));
            if (!QDir().mkpath(folder) || !image.save(QDir(folder).filePath(name + QStringLiteral(".png")))) {
                std::fprintf(stderr, "zqicons: cannot write %s\n", qPrintable(folder));
                return 1;
            }
        }
        const QString scalable = out.filePath(QStringLiteral("hicolor/scalable/apps"));
        const QString target = QDir(scalable).filePath(name + QStringLiteral(".svg"));
        QDir().mkpath(scalable);
        // QFile::copy never overwrites, so a second run would fail without this. A folder that
        // couldn't be made also shows up as a failed copy.
        QFile::remove(target);
        if (!QFile::copy(svg, target)) {
            std::fprintf(stderr, "zqicons: cannot write %s\n", qPrintable(target));
            return 1;
        }
    }
    return 0;
}
