/*
 * Builds message boxes as scene objects and words their texts. makeNotice creates a canvas root, a
 * rounded box and a label, and returns the root's id with the root inactive, so a caller must
 * activate it to show the message. makeShareNotice adjusts one such box for sharing.
 */
#include "backends/sdl/notice.h"

#include "engine/ui/widgets.h"

namespace qw {

ObjectId makeNotice(Scene& scene, const char* name, float y, float height, float fontSize, const std::string& text) {
    GameObject& root = scene.create(name);
    root.rect.sizeDelta = {Camera::kReferenceWidth, Camera::kReferenceHeight};
    root.add<Canvas>().sortingOrder = 1000;
    root.add<NoticeTimer>();
    GameObject& box = scene.create("Notice", root.id());
    box.rect.anchoredPosition = {0, y};
    box.rect.sizeDelta = {1000, height};
    auto& img = box.add<Image>();
    img.color = Color::rgba8(46, 42, 79, 235);
    img.sprite.kind = Sprite::Kind::RoundRect;
    img.sprite.radius = 50;
    img.raycastTarget = false;
    GameObject& label = scene.create("Text", box.id());
    label.rect.anchorMin = {0, 0};
    label.rect.anchorMax = {1, 1};
    // The label stretches with the box but is 40 narrower: 960 in a box 1000 wide.
    label.rect.sizeDelta = {-40, 0};
    auto& l = label.add<Label>();
    l.text = text;
    l.fontSize = fontSize;
    l.color = Color::white();
    root.setActive(false);
    return root.id();
}

ObjectId makeShareNotice(Scene& scene) {
    const ObjectId notice = makeNotice(scene, "DesktopShareNotice", -580, 170, 34, "");
    if (GameObject* text = scene.find("Notice/Text", notice)) {
        Label* l = text->get<Label>();
        // The text may contain a long file name, so it shrinks to fit instead of wrapping.
        l->wrap = false;
        l->shrinkToFit = true;
    }
    return notice;
}

std::string shareNoticeText(const std::string& where) {
    const size_t slash = where.find_last_of('/');
    // "/data/outbox/a.png" is shown as "a.png"; a name without a slash is shown whole.
    return "Shared to the outbox folder:\n" + (slash == std::string::npos ? where : where.substr(slash + 1));
}

std::string notSharedNoticeText(const std::string& why, bool noRoom) {
    // A full disk takes precedence, and why is then not shown.
    if (noRoom) return "Not shared: the disk is full.\nMake some room and share again.";
    return "Not shared:\n" + why;
}

}  // namespace qw
