#pragma once

#include <QObject>

// A controller of the ControllerRegistry. onInit runs when it is registered, onClose when
// it is removed (its screen closed, or the registry cleared).
class Controller : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~Controller() override = default;

    virtual void onInit() {}
    virtual void onClose() {}
};
