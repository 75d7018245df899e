// A plain window of the client's sign-in size, shown and left running (or, with
// --quit-after-first-frame, ended once its first frame is drawn). What the client costs beyond
// this is what start-up and memory figures compare. With --with-text the window also draws one
// line of text in the system's font: the least any window with words in it pays (the font
// configuration, one font engine), shown as a second reference.
#include "presentation/utils/first_frame_quitter.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    const QSize size(1000, 700);
    window.setMinimumSize(size);
    window.setMaximumSize(size);
    window.setWindowTitle(QStringLiteral("bare window"));
    if (QCoreApplication::arguments().contains(QStringLiteral("--with-text"))) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(new QLabel(QStringLiteral("Welcome"), &window), 0, Qt::AlignCenter);
    }
    FirstFrameQuitter::installIf(QCoreApplication::arguments(), &window);
    window.show();
    return application.exec();
}
