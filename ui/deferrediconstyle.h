#pragma once

#include <QProxyStyle>

// The platform's own style, whose standard icons are read only when one is
// first drawn. The menu bar asks for its overflow arrow as it is made, and
// reading that picture would load every image-format plugin at start for an
// arrow a one-item menu bar never shows.
class DeferredIconStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};
