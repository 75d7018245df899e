#pragma once

#include <QByteArray>
#include <QString>

namespace zserver {

// Made-up photographs for the demo data: a product disk on a workbench with a caption, so every
// picture is recognisable at a glance; broken ones show a crack.
class DemoPictures {
public:
    struct Recipe {
        QString caption;
        QString subcaption;
        int width = 1024;
        int height = 768;
        bool png = false;
        bool broken = false;
        unsigned seed = 0;
    };

    static QByteArray render(const Recipe& recipe);
};

} // namespace zserver
