// A plain window of the client's sign-in size, shown and left running (or, with
// --quit-after-first-frame, ended once its first frame is drawn). What the client costs beyond
// this is what start-up and memory figures compare.
#include "presentation/utils/first_frame_quitter.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    const QSize size(1000, 700);
    window.setMinimumSize(size);
    window.setMaximumSize(size);
    window.setWindowTitle(QStringLiteral("bare window"));
    FirstFrameQuitter::installIf(QCoreApplication::arguments(), &window);
    window.show();
    return application.exec();
}
