/*
 * A non-editable combo box that mirrors a device list model. The model's change callback refills
 * the box on the GUI thread, and a user's choice is passed back to the model by index.
 */
#include "devices/widgets/DeviceBox.h"

#include "platform/gui/QtText.h"

#include <QThread>

TqzDeviceBox::TqzDeviceBox(QWidget* parent)
    : QComboBox(parent)
{
    setEditable(false);
    model.OnItemsChanged = [this] {
        // A component may change its device on one of its own threads.
        if (QThread::currentThread() == thread())
            Fill();
        else
            QMetaObject::invokeMethod(
                this, [this] { Fill(); }, Qt::QueuedConnection);
    };
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (!filling) model.Choose(index);
    });
}

void TqzDeviceBox::Fill()
{
    // While the box refills, the flag keeps activations from reaching the model.
    filling = true;
    clear();
    for (const DeviceListEntry& entry : model.Items())
        addItem(platform::toQString(entry.name), entry.number);
    setCurrentIndex(model.ItemIndex());
    filling = false;
}
