// [SECTION] creation and fields   [SECTION] feedback   [SECTION] Check
// [SECTION] number parse and upper case
#include "puzzles/contract.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include <utf8proc.h>

#include "audio/sound_manager.h"
#include "engine/scene.h"
#include "engine/template/loader.h"
#include "engine/ui/events.h"
#include "engine/ui/widgets.h"
#include "platform/platform.h"
#include "platform/reduce_motion.h"
#include "puzzles/host.h"
#include "puzzles/pieces/mark_place.h"
#include "puzzles/pieces/properties.h"

namespace qw {

// ---------------------------------------------------------------------------
// [SECTION] creation and fields
// ---------------------------------------------------------------------------

const FieldTable& PuzzleController::Fields() {
    using P = PuzzleController;
    // Panel, PS, canvas and the two indications are not listed because Start copies them from the
    // host. A family's own table names this one as its parent, as the clock's does, so a field
    // added here reaches it too.
    static const FieldTable t({
        field("IndicationAppearingPlace", &P::IndicationAppearingPlace), field("ContinueButton", &P::ContinueButton),
        field("ObjectsToClose", &P::ObjectsToClose), field("Result", &P::Result), field("Results", &P::Results),
        field("Line", &P::Line), field("ObjectsToReverse", &P::ObjectsToReverse),
        field("NeedsToChange", &P::NeedsToChange)});
    return t;
}

const MethodTable* PuzzleController::methods() const {
    using P = PuzzleController;
    static const MethodTable t({bind<&P::check>("Check"), bind<&P::reScale>("ReScale"),
                                bind<&P::delayedCall>("DelayedCall"), bind<&P::showResult>("ShowResult"),
                                bind<&P::changePosStore>("changePosStore"), bind<&P::onValueZero>("OnValueZero")});
    return &t;
}

// The dynamic_cast accepts any component derived from PuzzleHost, whatever its own class. The
// first one met wins: the guard at the top keeps objects visited later from replacing it.
ComponentId PuzzleHost::find(const Scene& scene) {
    ComponentId found;
    scene.walk([&](GameObject& o) {
        if (!found.isNone()) return false;
        for (const auto& c : o.components())
            if (dynamic_cast<const PuzzleHost*>(c.get())) {
                found = c->id();
                break;
            }
        return found.isNone();
    });
    return found;
}

// Keeps the host's id rather than a pointer, so a host that has gone shows up as a failed lookup
// and triggers a new search. The result is null when the scene holds no host, and callers must
// check for that.
PuzzleHost* PuzzleController::host() const {
    PuzzleHost* h = scene().get<PuzzleHost>(host_);
    if (!h) {
        host_ = PuzzleHost::find(scene());
        h = scene().get<PuzzleHost>(host_);
    }
    return h;
}

void PuzzleController::solved() {
    if (PuzzleHost* h = host()) h->solved(gameObjectId());
}

void PuzzleController::complete() {
    if (PuzzleHost* h = host()) {
        // The host hears that the puzzle is solved before it hears that the reveal is over, even
        // when a family calls this without rightFeedback or Check before it.
        h->solved(gameObjectId());
        h->complete();
    }
}

void PuzzleController::Start() {
    PuzzleHost* h = host();
    if (!h) {
        scene().log().error(std::string(typeName()) + " started without a game manager");
        return;
    }
    h->publishTexts(info_->hint, info_->completion);
    const PuzzleShared shared = h->puzzleShared();
    Panel = shared.Panel;
    PS = shared.PS;
    // For the other kinds this step leaves both templates untouched. spawnIndication gives up on
    // an empty one, so without them no mark grows and none calls Check.
    if (info_->copies == Copies::Feedback || info_->copies == Copies::CanvasAndFeedback) {
        RightIndication = shared.RightIndication;
        WrongIndication = shared.WrongIndication;
    }
    if (info_->copies == Copies::CanvasAndFeedback || info_->copies == Copies::CanvasPanelPS) canvas = shared.canvas;
}

// ---------------------------------------------------------------------------
// [SECTION] feedback
// ---------------------------------------------------------------------------

Vec3 PuzzleController::placeOf(ObjectId id) const {
    // A missing or unset object falls back to the card's position, so feedback has a place to
    // appear even when the template names none.
    const GameObject* o = scene().get(id);
    return o ? o->worldPosition() : gameObject().worldPosition();
}

// The completion panel comes up over the card with its top under the
// question, and the mark stays up under it: the mark keeps wholly under the
// panel's body or wholly clear of it, and off the texts the panel leaves in
// view above it (the question), with the room they grow into at a larger
// text size.
MarkRoom PuzzleController::markRoom() const {
    MarkRoom room;
    const GameObject* panel = scene().get(Panel);
    const GameObject* body = panel && panel->childCount() > 0 ? panel->child(0) : nullptr;
    // Without a panel body there is nothing to keep clear of, so the room goes back as constructed
    // and the drawings below are not measured either.
    if (!body) return room;
    room.cover = boxIn(gameObject(), *body);
    scene().walkFrom(gameObjectId(), [&](GameObject& o) {
        const Label* label = o.get<Label>();
        if (!label) return true;
        Box text = boxIn(gameObject(), o);
        // Bottom-aligned text grows upward and other text downward, so the spare room is added on
        // the side it will spread to.
        if (label->valign == VAlign::Bottom) text.maxY += label->room;
        else text.minY -= label->room;
        // Only texts wholly above the panel's top edge count. With the top at 300, a text whose
        // lower edge is at 310 is kept and one at 290 is left out.
        if (text.minY >= room.cover->maxY) room.texts.push_back(text);
        return true;
    });
    // The reveal is read with the drawing it belongs to (the sheet the steps
    // lie on, the picture the animals hide in, the blocks a caption names), so
    // the whole of that drawing, the card's child that holds a revealed object,
    // is kept clear, hidden parts and all.
    std::vector<ObjectId> drawings;
    for (ObjectId id : revealedObjects()) {
        const GameObject* o = scene().get(id);
        while (o && o->parent() != gameObjectId()) o = scene().get(o->parent());
        // The climb ends in null for an object that is missing or not under this card, and such
        // ids are skipped. Several revealed objects within one drawing lead to the same child of
        // the card, which is measured once.
        if (!o || std::find(drawings.begin(), drawings.end(), o->id()) != drawings.end()) continue;
        drawings.push_back(o->id());
        scene().walkFrom(o->id(), [&](GameObject& part) {
            if (part.get<Image>() || part.get<Label>()) room.shown.push_back(boxIn(gameObject(), part));
            return true;
        }, true);
    }
    // Pieces the reveal moves count where they end up too.
    if (info_->reveal == Reveal::MirrorResults) {
        const Affine toCard = gameObject().worldMatrix().inverse();
        for (ObjectId id : Results) {
            const GameObject* o = scene().get(id);
            const auto* p = scene().getComponent<Properties>(id);
            if (!o || !p) continue;
            // Both world points go into card space before the subtraction, so the difference is a
            // shift in the card's own units. A piece at x 40 with its target at 100 shifts by 60,
            // and its box from 20 to 60 is added again as 80 to 120.
            const Vec2 by = toCard.apply(p->TargetPosition.xy()) - toCard.apply(o->worldPosition().xy());
            Box b = boxIn(gameObject(), *o);
            b.minX += by.x; b.maxX += by.x;
            b.minY += by.y; b.maxY += by.y;
            room.shown.push_back(b);
        }
    }
    return room;
}

std::vector<ObjectId> PuzzleController::revealedObjects() const {
    std::vector<ObjectId> out;
    // A new reveal kind needs a case here, or markRoom will not know which drawing to keep clear.
    // The ids may be unset or stale, so users must look each one up.
    switch (info_->reveal) {
        case Reveal::None:
        case Reveal::DisappearInTurn: break;  // it only takes things away
        case Reveal::ShowResult:
        case Reveal::GrowResult:
        case Reveal::TurnResult:
        case Reveal::BlinkChildren: out.push_back(Result); break;
        case Reveal::MirrorResults:
        case Reveal::ActivateResults:
        case Reveal::ResultSchedule:
        case Reveal::ResultScheduleGreen: out = Results; break;
        case Reveal::StretchLine: out.push_back(Line); break;
        case Reveal::MirrorInTurn: out = ObjectsToReverse; break;
        case Reveal::LabelsOn:
            out = Results;
            out.push_back(NeedsToChange);
            break;
    }
    return out;
}

ObjectId PuzzleController::spawnIndication(Mark kind, const TemplateRef& tpl, Vec3 at, ObjectId beside) {
    // When the template is empty, no loader exists or the load fails, the caller gets an empty id
    // and no tween starts, so neither Check nor ReScale follows.
    if (tpl.empty() || !scene().templates()) return {};
    LoadResult r = scene().templates()->instantiate(scene(), tpl.path, gameObjectId());
    if (!r) return {};
    GameObject* mark = scene().get(r.root);
    mark->setWorldPosition(at);
    float scale = 1;
    // A bare place (nothing drawn) is where the template wants the mark, as
    // near as it fits clear of the rest; anything drawn is the answer itself,
    // and the mark stands beside it.
    const GameObject* anchor = scene().get(beside);
    // Wrong marks pass no anchor, so they stay exactly where they were asked for at full size. The
    // card itself is no use as an anchor, since the mark would have to stand outside it.
    if (anchor && anchor->id() != gameObjectId()) {
        const MarkSpot spot =
            anchor->components().empty()
                ? markSpotNear(gameObject(), gameObject().worldMatrix().inverse().apply(at.xy()), mark->size().x,
                               markRoom())
                : markSpotBeside(gameObject(), *anchor, mark->size().x, markRoom());
        // The spot is in card coordinates, so it goes back to world space here; the depth stays
        // that of the requested place.
        const Vec2 w = gameObject().worldMatrix().apply(spot.centre);
        mark->setWorldPosition({w.x, w.y, at.z});
        scale = spot.scale;
    }
    TweenDef grow;
    grow.target = r.root;
    grow.to = {scale, scale, scale};
    grow.duration = 0.2f;
    // This completion drives the puzzle onward: the right mark has to finish growing before Check
    // runs. Check is virtual, so a family's override is the one called.
    grow.onComplete = kind == Mark::Right ? call<&PuzzleController::check>(*this)
                                          : call<&PuzzleController::reScale>(*this, r.root);
    // Goes straight to the scene rather than through this class's tween(), so reduce motion does
    // not shorten the 0.2 s before Check.
    scene().tween(grow);
    return r.root;
}

void PuzzleController::play(Sound sound) const {
    SoundManager* m = SoundManager::instance;
    // Without a sound manager the puzzle plays on in silence.
    if (!m) return;
    switch (sound) {
        case Sound::None: break;
        case Sound::Snap: m->callBackForSnap(); break;
        case Sound::DeSelect: m->callBackForDeSelect(); break;
        case Sound::Failure: m->callBackForFailure(); break;
        case Sound::Select: m->callBackForSelect(); break;
        case Sound::Click: m->callBackForClick(); break;
        case Sound::Clear: m->callBackForClear(); break;
        case Sound::ValueChange: m->callBackForValueChange(); break;
        case Sound::SmallWork: m->callBackForSmallWork(); break;
    }
}

LocalTime PuzzleController::localTime() const {
    Scene& s = scene();
    if (s.hasPlatform() && s.platform().system) return s.platform().system->localTime();
    return {};
}

bool PuzzleController::reduceMotion() const { return scene().hasPlatform() && qw::reduceMotion(scene().platform()); }

void PuzzleController::tween(const TweenDef& t) const { scene().tween(reduceMotion() ? atOnce(t) : t); }

bool PuzzleController::phoneUpsideDown() const { return scene().input().acceleration.y > 0.6f; }

bool PuzzleController::takesAnswers() const {
    const PuzzleHost* h = host();
    // A scene without a host still takes answers; only the reports to the host are dropped.
    return !h || !h->isLeaving(gameObjectId());
}

// The right mark stays up through the reveal, so it stands beside its answer
// (or at the place the template gives it); with neither it takes the middle of
// the card.
bool PuzzleController::hiddenUnderPanel() const {
    // Tests a single screen point, the card's centre, so a panel that covers only an edge of the
    // card does not count.
    const Vec2 middle = scene().camera().worldToScreen(gameObject().worldPosition()).xy();
    return !reachesLayer(scene(), gameObjectId(), middle);
}

ObjectId PuzzleController::rightFeedback(ObjectId beside) {
    if (!takesAnswers()) return {};
    solved();  // the tick, the reveal and the panel are only its telling
    // The same object serves twice: its position is where the mark starts out, and its id lets
    // spawnIndication move the mark clear of it.
    return spawnIndication(Mark::Right, RightIndication, placeOf(beside), beside);
}
ObjectId PuzzleController::rightFeedback() { return rightFeedback(IndicationAppearingPlace); }

ObjectId PuzzleController::wrongFeedback(Vec3 at, bool silent) {
    // Stands before the sound, so a puzzle being swapped out does not play the failure either.
    if (!takesAnswers()) return {};
    if (!silent) play(Sound::Failure);
    return spawnIndication(Mark::Wrong, WrongIndication, at);
}
ObjectId PuzzleController::wrongFeedback(bool silent) { return wrongFeedback(placeOf(IndicationAppearingPlace), silent); }

void PuzzleController::reScale(ObjectId go) {
    if (!scene().get(go)) return;
    // The mark rests for 0.2 s and then shrinks for 0.2 s, which ends at the 0.4 s when it is
    // destroyed. Change these times together, or the mark is cut off mid-shrink or lingers at zero
    // size.
    scene().tween(tweenTo(TweenKind::Scale, go, {0, 0, 0}, 0.2f, 0.2f));
    scene().destroy(go, 0.4f);
}

// ---------------------------------------------------------------------------
// [SECTION] Check
// ---------------------------------------------------------------------------

void PuzzleController::disappearTheObjects() {
    for (ObjectId id : ObjectsToClose)
        if (GameObject* o = scene().get(id)) o->setActive(false);
}

void PuzzleController::popUpContinueButton() {
    if (!scene().get(ContinueButton)) return;
    // The delay counts from Check, not from the end of the reveal. With the default 1.5 s the
    // button is full size after 2 s, or at 1.5 s with reduce motion.
    tween(tweenTo(TweenKind::Scale, ContinueButton, {1, 1, 1}, 0.5f, info_->continueDelay));
}

void PuzzleController::showResult() {
    // A second Check schedules past the end; those calls reveal nothing.
    if (revealStep_ < Results.size()) {
        if (GameObject* o = scene().get(Results[revealStep_])) {
            if (info_->reveal == Reveal::ResultScheduleGreen) {
                if (auto* img = o->get<Image>()) img->color = Color::green();
            } else {
                o->setActive(true);
            }
        }
    }
    // Counts even when the object was missing, so one stale id costs its own turn and does not
    // hold up the elements after it.
    ++revealStep_;
}

// Reached from the timer of a Timed finish or from the continue button's press. Only the Continue
// finish has a button to shrink away again.
void PuzzleController::delayedCall() {
    complete();
    if (info_->finish == Finish::Continue && scene().get(ContinueButton)) {
        tween(tweenTo(TweenKind::Scale, ContinueButton, {0, 0, 0}, 0.5f));
    }
}

void PuzzleController::check() {
    // Asked again although rightFeedback already did, because the host may have begun swapping the
    // puzzle out while the mark was growing.
    if (!takesAnswers()) return;
    solved();
    revealOnCheck();
    Scene& s = scene();
    switch (info_->finish) {
        case Finish::Immediate:
            complete();
            break;
        // The delay runs alongside the reveal that has just started, so a row's finishDelay must
        // cover the reveal's length, such as the 1 s of GrowResult, if completion is to wait for
        // it.
        case Finish::Timed: s.invoke(call<&PuzzleController::delayedCall>(*this), info_->finishDelay); break;
        case Finish::Continue:
            popUpContinueButton();
            break;
        // Nothing more happens here: the family has to call complete() itself once its own
        // condition is met.
        case Finish::Custom: break;
    }
}

// ---------------------------------------------------------------------------
// [SECTION] number parse and upper case
// ---------------------------------------------------------------------------

std::optional<int> PuzzleController::parseNumber(const std::string& text) {
    // Spelled out because std::isspace depends on the locale and is undefined for negative char
    // values, which UTF-8 bytes can be.
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    size_t b = 0, e = text.size();
    while (b < e && blank(text[b])) ++b;
    while (e > b && blank(text[e - 1])) --e;
    if (b == e) return std::nullopt;
    bool negative = false;
    if (text[b] == '+' || text[b] == '-') {
        negative = text[b] == '-';
        ++b;
    }
    // A sign alone is no number. The sign must also touch its digits, since the loop below rejects
    // a blank or a second sign, as in "- 5" or "+-5".
    if (b == e) return std::nullopt;
    int64_t value = 0;
    for (size_t i = b; i < e; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
        // Lets 2147483648 through because it is valid after a minus sign; the range test after the
        // loop turns it down without one. Checking at every digit also keeps value far below the
        // 64-bit limit, however long the text is.
        if (value > int64_t(INT32_MAX) + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<int>(value);
}

std::string PuzzleController::upper(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    utf8proc_ssize_t left = static_cast<utf8proc_ssize_t>(text.size());
    while (left > 0) {
        utf8proc_int32_t cp = 0;
        // Returns the number of bytes the code point took, or a negative error for a malformed
        // sequence.
        utf8proc_ssize_t n = utf8proc_iterate(p, left, &cp);
        if (n <= 0) {  // not UTF-8: keep the byte as it is
            out.push_back(static_cast<char>(*p));
            ++p;
            --left;
            continue;
        }
        p += n;
        left -= n;
        // utf8proc_toupper maps one code point to one code point, so a letter that becomes two has
        // to be handled before it: "straße" gives "STRASSE".
        if (cp == 0x00DF) {  // sharp s has no single capital
            out += "SS";
            continue;
        }
        // Four bytes hold any code point in UTF-8. The capital may take a different number of
        // bytes than the letter, so the length comes from the encoder and not from n.
        utf8proc_uint8_t buf[4];
        const auto len = utf8proc_encode_char(utf8proc_toupper(cp), buf);
        out.append(reinterpret_cast<const char*>(buf), static_cast<size_t>(len));
    }
    return out;
}

}  // namespace qw
