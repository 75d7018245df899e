#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

// Every keyboard shortcut of the program, grouped by where it works, in the current
// language: the F1 sheet lists exactly these. A screen that adds keys adds its rows here.
class KeyboardShortcuts {
public:
    struct Row {
        QString keys;        // as shown, in the platform's spelling
        QString description; // translated
    };
    struct Group {
        QString title; // translated
        QList<Row> rows;
    };

    static const QKeySequence users;
    static const QKeySequence reports;
    static const QKeySequence workflows;
    static const QKeySequence checklists;
    static const QKeySequence search;
    static const QKeySequence refresh;
    static const QKeySequence help;
    static const QKeySequence newBundle;
    static const QKeySequence saveStep;

    static QList<Group> groups();
};
