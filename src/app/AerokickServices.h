// The window's set of seams, with their production forms.
#pragma once

#include "AerokickSeams.h"

#include <functional>
#include <memory>

class QWidget;
class TAerokickSettings;

struct TAerokickServices {
    std::shared_ptr<ITickSource> ticks;
    std::shared_ptr<ISoundPlayer> sound;
    std::shared_ptr<IDialogService> dialogs;
    // What the operator chose, kept between runs; without it the window keeps its choices in
    // memory for the run only.
    std::shared_ptr<TAerokickSettings> settings = nullptr;

    // The real ones: QElapsedTimer, an audio sink on a thread of its own, QMessageBox. The message
    // boxes belong to the window dialogParent names when they open (none while it names none).
    static TAerokickServices Production(std::function<QWidget *()> dialogParent = {});
};
