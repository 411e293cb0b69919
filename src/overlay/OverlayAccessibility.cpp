/*
 * Answers assistive technology for widgets that draw their parts themselves. Qt asks the installed
 * factory for an interface by class name: an overlay element gets an ElementInterface, a widget of
 * a registered class a HostInterface. The host finds its children by filtering the widget's
 * QObject children at each query, so no list is cached between calls. Actions travel the other
 * way: one asked of an element's interface ends in the element's press or focus request, which
 * goes on as a signal.
 */
#include "overlay/OverlayAccessibility.h"

#include "overlay/OverlayAccessibleElement.h"

#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QPointer>
#include <QSet>
#include <QWidget>

namespace {

// Looks at direct children, in the order QObject keeps them. Hiding an element shifts those after
// it: of A, B and C with B hidden, C has index 1, so an index holds until the next change of what
// is shown.
QList<OverlayAccessibleElement*> shownElements(const QWidget* host) {
    QList<OverlayAccessibleElement*> shown;
    for (QObject* child : host->children()) {
        auto* element = qobject_cast<OverlayAccessibleElement*>(child);
        if (element && element->isShown())
            shown.append(element);
    }
    return shown;
}

class ElementInterface final : public QAccessibleObject, public QAccessibleActionInterface {
public:
    explicit ElementInterface(OverlayAccessibleElement* element)
        : QAccessibleObject(element)
        , element_(element) {}

    // The QPointer turns null when the element is destroyed while assistive technology still holds
    // this interface, so the methods that read the element check here first.
    bool isValid() const override { return element_ && element_->host(); }

    QAccessibleInterface* parent() const override {
        return isValid() ? QAccessible::queryAccessibleInterface(element_->host()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        if (!isValid())
            return {};
        switch (t) {
        case QAccessible::Name:
            return element_->name();
        case QAccessible::Description:
            // As for a widget, the tooltip speaks where no hint is given.
            return element_->hint().isEmpty() ? element_->help() : element_->hint();
        case QAccessible::Help:
            return element_->help();
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!isValid())
            return {};
        const QRect local = element_->rect();
        return QRect(element_->host()->mapToGlobal(local.topLeft()), local.size());
    }

    QAccessible::Role role() const override {
        return isValid() ? element_->role() : QAccessible::NoRole;
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.disabled = !element_->isEnabled();
        // An element can be marked as shown while its host is hidden, so both are asked.
        state.invisible = !element_->isShown() || !element_->host()->isVisible();
        state.focusable = element_->isFocusable();
        state.focused = element_->hasFocus();
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        // Cast to the action base before it becomes a void pointer: the two bases lie at different
        // addresses, and the caller casts the pointer straight back to QAccessibleActionInterface.
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    QStringList actionNames() const override {
        QStringList names;
        if (!isValid())
            return names;
        if (element_->role() == QAccessible::Button && element_->isEnabled())
            names << pressAction();
        if (element_->isFocusable() && element_->isEnabled())
            names << setFocusAction();
        return names;
    }

    void doAction(const QString& action) override {
        if (!isValid())
            return;
        // press() and requestFocus() test the conditions of actionNames() again, and also that the
        // element is shown, so an action taken from an outdated list does nothing.
        if (action == pressAction())
            element_->press();
        else if (action == setFocusAction())
            element_->requestFocus();
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<OverlayAccessibleElement> element_;
};

class HostInterface final : public QAccessibleWidget {
public:
    explicit HostInterface(QWidget* host)
        : QAccessibleWidget(host, QAccessible::Pane) {}

    int childCount() const override { return int(shownElements(widget()).size()); }

    QAccessibleInterface* child(int index) const override {
        const QList<OverlayAccessibleElement*> elements = shownElements(widget());
        if (index < 0 || index >= elements.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(elements.at(index));
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child)
            return -1;
        // Compared by object, not by interface pointer. A hidden element is not in the list and
        // gives -1, in step with child() and childCount().
        const QList<OverlayAccessibleElement*> elements = shownElements(widget());
        for (int i = 0; i < elements.size(); ++i)
            if (elements.at(i) == child->object())
                return i;
        return -1;
    }

    // The topmost element at a screen point: later elements are drawn over earlier ones.
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint local = widget()->mapFromGlobal(QPoint(x, y));
        const QList<OverlayAccessibleElement*> elements = shownElements(widget());
        for (auto it = elements.crbegin(); it != elements.crend(); ++it)
            if ((*it)->rect().contains(local))
                return QAccessible::queryAccessibleInterface(*it);
        return nullptr;
    }

    QAccessibleInterface* focusChild() const override {
        for (OverlayAccessibleElement* element : shownElements(widget()))
            if (element->hasFocus())
                return QAccessible::queryAccessibleInterface(element);
        return nullptr;
    }
};

QSet<QString>& hostClasses() {
    static QSet<QString> classes;
    return classes;
}

// Asked with each class name of an object, most derived first.
QAccessibleInterface* factory(const QString& className, QObject* object) {
    // The class is matched by name before the cast, which has no check of its own. Qt takes over
    // the interface returned; null lets it go on looking.
    if (className == QLatin1String(OverlayAccessibleElement::staticMetaObject.className()))
        return new ElementInterface(static_cast<OverlayAccessibleElement*>(object));
    if (object->isWidgetType() && hostClasses().contains(className))
        return new HostInterface(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

namespace OverlayAccessibility {

void exposeElementsOf(const QMetaObject& hostClass) {
    // The static's initialiser runs once, so the factory is installed a single time however many
    // hosts call this. Adding a class name twice leaves the set as it was.
    static const bool installed = [] {
        QAccessible::installFactory(&factory);
        return true;
    }();
    (void)installed;
    hostClasses().insert(QString::fromLatin1(hostClass.className()));
}

} // namespace OverlayAccessibility
