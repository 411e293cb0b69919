#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

// A switch that ends network transfers. Once it is thrown every transfer watching it ends at
// once and every later one fails before it starts; it is never reset. The application throws
// its own when it quits: the thread pool it waits for at exit must not wait on the network.
class TransferCancellation {
public:
    // The switch of every live client that is given no other: thrown when the application
    // quits.
    static const std::shared_ptr<TransferCancellation>& application();

    void cancel();
    bool isCancelled() const;

    // While it lives, throwing the switch runs `onCancel` on the thread of `context` (through
    // its event loop), once.
    class Watch {
    public:
        ~Watch();
        Watch(const Watch&) = delete;
        Watch& operator=(const Watch&) = delete;

    private:
        friend class TransferCancellation;
        Watch(TransferCancellation& owner, QObject* context, std::function<void()> onCancel);

        TransferCancellation& owner;
        QObject* context;
        std::function<void()> onCancel;
    };

    // None when the switch is already thrown: the transfer must not start.
    std::unique_ptr<Watch> watch(QObject* context, std::function<void()> onCancel);

private:
    mutable std::mutex lock;
    bool cancelled = false;
    std::set<Watch*> watches;
};
