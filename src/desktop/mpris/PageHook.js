// The media bridge's hook: runs in the page's own world at document creation, before any
// script of the page, because only here can the page's Media Session handlers and position
// state be seen, and its handlers be called. Nothing here is reachable from the page: no
// global is added, and the only change the page could notice is that five Media Session
// members (setActionHandler, setPositionState, the metadata and playbackState setters, and
// MediaMetadata's setters) are wrappers that call the engine's own first, unchanged, and
// then tell the relay. The relay (in the client's world) and this hook talk through DOM
// events on the document named after `eventName`, which the client makes up for each page.
// The client adds the call with that name, and with whether the document is a page of the
// service's site: on any other it does nothing at all.
(function (eventName, onServiceSite) {
    'use strict';
    if (!onServiceSite) return;
    if (typeof MediaSession !== 'function' || !navigator.mediaSession) return;

    // Everything used after the page's scripts have run is taken now, before they run, so
    // that replacing a builtin changes nothing here.
    const apply = Reflect.apply;
    const defineProperty = Object.defineProperty;
    const describe = Object.getOwnPropertyDescriptor;
    const createObject = Object.create;
    const ownKeys = Object.keys;
    // The language's own conversions, as the engine makes them (a symbol or a BigInt throws),
    // written as operators, which the page cannot replace.
    const toNumber = (value) => +value;
    const toText = (value) => `${value}`;
    const EventClass = CustomEvent;
    const detailOf = describe(CustomEvent.prototype, 'detail').get;
    const addListener = EventTarget.prototype.addEventListener;
    const dispatch = EventTarget.prototype.dispatchEvent;
    const clock = performance;
    const clockNow = Performance.prototype.now;
    const global = self;
    const reportError = typeof global.reportError === 'function' ? global.reportError : null;
    const doc = document;

    const POSITION_MEMBERS = ['duration', 'playbackRate', 'position'];

    // The page's handlers by action, and its position state with the time it was set.
    const handlers = createObject(null);
    let position = null;

    function send(kind, detail) {
        // A dictionary without prototype: reading it runs none of the page's code.
        const init = createObject(null);
        init.detail = detail;
        apply(dispatch, doc, [new EventClass(eventName + kind, init)]);
    }

    function tell() {
        send('-state', {actions: ownKeys(handlers), position: position});
    }

    // The page's arguments are converted here, once, and the engine is given what came of
    // it: converted twice, an object whose toString or valueOf answers differently each time
    // would have the engine check one value and the bridge record another. What converting
    // throws, the engine's own conversion would have thrown.
    function actionArguments(args) {
        if (args.length > 0) args[0] = toText(args[0]);
        return args;
    }

    // A position state's members, each read and converted once, in the order the engine
    // reads them (its dictionary's members sorted by name).
    function positionArguments(args) {
        const state = args[0];
        if (args.length === 0 || state === undefined || state === null) return args;
        const converted = createObject(null);
        // Indexed: the page may have replaced the arrays' iterator by now.
        for (let i = 0; i < POSITION_MEMBERS.length; i += 1) {
            const value = state[POSITION_MEMBERS[i]];
            if (value !== undefined) converted[POSITION_MEMBERS[i]] = toNumber(value);
        }
        args[0] = converted;
        return args;
    }

    function recordHandler(name, handler) {
        if (typeof handler === 'function') {
            handlers[name] = handler;
        } else {
            delete handlers[name];
        }
    }

    function recordPosition(state) {
        if (state === undefined || state === null) {
            position = null;  // what the engine does: no state given clears it
            return;
        }
        const rate = state.playbackRate;
        const at = state.position;
        position = {
            duration: state.duration,
            rate: rate === undefined ? 1 : rate,
            position: at === undefined ? 0 : at,
            at: apply(clockNow, clock, []),
        };
    }

    // Replaces a method by one of the same name and length that calls it with the arguments
    // `convert` made of the page's, and then `after` with those. The original throws where
    // the arguments are wrong, and then nothing is recorded.
    function wrapMethod(proto, name, convert, after) {
        const original = describe(proto, name);
        if (!original || typeof original.value !== 'function') return;
        const wrapper = {
            [name](...args) {
                const converted = convert(args);
                const result = apply(original.value, this, converted);
                try {
                    after(converted);
                    tell();
                } catch {
                    // Whatever goes wrong here stays here: the page's call has succeeded.
                }
                return result;
            },
        }[name];
        defineProperty(wrapper, 'length', {value: original.value.length});
        defineProperty(proto, name, {
            value: wrapper,
            writable: original.writable,
            enumerable: original.enumerable,
            configurable: original.configurable,
        });
    }

    // Keeps the getter and replaces the setter by one that sets and then tells.
    function wrapSetter(proto, name) {
        const original = describe(proto, name);
        if (!original || typeof original.set !== 'function') return;
        const setter = describe({
            set [name](value) {
                apply(original.set, this, [value]);
                try {
                    tell();
                } catch {
                    // As above: the page's assignment has taken effect.
                }
            },
        }, name).set;
        defineProperty(proto, name, {
            get: original.get,
            set: setter,
            enumerable: original.enumerable,
            configurable: original.configurable,
        });
    }

    wrapMethod(MediaSession.prototype, 'setActionHandler', actionArguments,
               (args) => recordHandler(args[0], args[1]));
    wrapMethod(MediaSession.prototype, 'setPositionState', positionArguments,
               (args) => recordPosition(args[0]));
    wrapSetter(MediaSession.prototype, 'metadata');
    wrapSetter(MediaSession.prototype, 'playbackState');
    if (typeof MediaMetadata === 'function') {
        for (const name of ['title', 'artist', 'album', 'artwork']) {
            wrapSetter(MediaMetadata.prototype, name);
        }
    }

    // The relay's commands: an action the page has a handler for, or `sync` to hear the
    // state again.
    apply(addListener, doc, [eventName + '-command', (event) => {
        const detail = apply(detailOf, event, []);
        if (detail === null || typeof detail !== 'object') return;
        const action = detail.action;
        if (action === 'sync') {
            tell();
            return;
        }
        if (typeof action !== 'string') return;
        const handler = handlers[action];
        if (typeof handler !== 'function') return;
        // What the engine hands a handler for the same action.
        const details = action === 'seekto' ? {action: action, seekTime: detail.seekTime}
                                            : {action: action};
        try {
            apply(handler, undefined, [details]);
        } catch (error) {
            // As an uncaught error of the page's own handler would be.
            if (reportError !== null) apply(reportError, global, [error]);
        }
    }]);

    tell();
})
