#include "presentation/utils/size_adapter.h"

SizeAdapter& SizeAdapter::instance() {
    static SizeAdapter adapter;
    return adapter;
}

void SizeAdapter::setWindowSize(const QSize& size) {
    if (size == m_window || size.isEmpty())
        return;
    m_window = size;
    Q_EMIT changed();
}
