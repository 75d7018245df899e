#pragma once

#include <QObject>

// The signal half of Observable<T>; templates cannot declare signals themselves.
class ObservableBase : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    void changed();
};
