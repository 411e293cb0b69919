#include "assets/catalog/TransferCancellation.h"

#include <QMetaObject>

const std::shared_ptr<TransferCancellation>& TransferCancellation::application() {
    static const auto shared = std::make_shared<TransferCancellation>();
    return shared;
}

void TransferCancellation::cancel() {
    const std::lock_guard hold(lock);
    if (cancelled)
        return;
    cancelled = true;
    // Queued to the transfer's own thread, which sits in its event loop. A watch goes away
    // under this lock before its context does, and Qt drops calls queued to an object that is
    // gone, so none of these can reach a transfer that already ended.
    for (Watch* watch : watches)
        QMetaObject::invokeMethod(watch->context, watch->onCancel, Qt::QueuedConnection);
}

bool TransferCancellation::isCancelled() const {
    const std::lock_guard hold(lock);
    return cancelled;
}

std::unique_ptr<TransferCancellation::Watch>
TransferCancellation::watch(QObject* context, std::function<void()> onCancel) {
    const std::lock_guard hold(lock);
    if (cancelled)
        return nullptr;
    std::unique_ptr<Watch> made(new Watch(*this, context, std::move(onCancel)));
    watches.insert(made.get());
    return made;
}

TransferCancellation::Watch::Watch(TransferCancellation& owner, QObject* context,
                                   std::function<void()> onCancel)
    : owner(owner)
    , context(context)
    , onCancel(std::move(onCancel)) {}

TransferCancellation::Watch::~Watch() {
    const std::lock_guard hold(owner.lock);
    owner.watches.erase(this);
}
