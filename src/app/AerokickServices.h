// The window's set of seams, with their production forms.
#pragma once

#include "AerokickSeams.h"

#include <memory>

class QWidget;

struct TAerokickServices {
    std::shared_ptr<ITickSource> ticks;
    std::shared_ptr<ISoundPlayer> sound;
    std::shared_ptr<IDialogService> dialogs;

    // The real ones: QElapsedTimer, an audio sink on a thread of its own, QMessageBox.
    static TAerokickServices Production(QWidget *dialogParent = nullptr);
};
