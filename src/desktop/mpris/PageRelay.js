// The media bridge's relay: runs in the client's own script world at document creation,
// after qwebchannel.js. The page's scripts cannot reach this world; the document and its
// elements are shared, and so is the Media Session's state (metadata, playbackState), but
// not its handlers or position state, which the hook in the page's world passes on.
//
// It reports the page's playback to the client (the endpoint `lanpoMedia` on the web
// channel) whenever it changes, and carries out the client's commands: through the page's
// own handler where the hook has one, else on the page's media element (the first playing,
// or the last that played). The client adds the call with the event name shared with the
// hook, and with whether the document is a page of the service's site: on any other it does
// nothing at all.
//
// What it sends is small and seldom, whatever the page does: every text is cut and only the
// actions the client knows are named, so that a report stays a few kilobytes, and at most one
// report goes per MIN_GAP_MS. Changes that come faster wait for the end of the gap, and the
// report then carries the state as it is by then, so the last state always arrives.
(function (eventName, onServiceSite) {
    'use strict';
    if (!onServiceSite) return;
    // The client cuts text too; this keeps reports small.
    const MAX_TEXT = 512;
    const MAX_URL = 2048;
    // The pictures of a track looked at, and the length of their sizes looked at.
    const MAX_IMAGES = 16;
    const MAX_SIZES = 64;
    const MIN_GAP_MS = 250;
    // The Media Session actions the client asks for.
    const KNOWN_ACTIONS = ['play', 'pause', 'stop', 'seekto', 'nexttrack', 'previoustrack'];
    // A playing element this far from where its last report puts it is reported again.
    const DRIFT_S = 0.25;
    const MEDIA_EVENTS = ['play', 'playing', 'pause', 'ended', 'seeked', 'durationchange',
                          'loadedmetadata', 'volumechange', 'ratechange', 'emptied'];

    const session = navigator.mediaSession || null;
    let hooked = {actions: [], position: null};
    let lastPlayed = null;
    let seeks = 0;
    let endpoint = null;
    let scheduled = false;
    let forced = false;
    let lastKey = '';
    let lastMedia = null;
    let lastSentAt = -Infinity;
    let gapTimer = null;

    function finite(value) {
        return typeof value === 'number' && Number.isFinite(value) ? value : null;
    }

    // At most `limit` UTF-16 units, never half a character.
    function text(value, limit) {
        if (typeof value !== 'string') return '';
        if (value.length <= limit) return value;
        const high = value.charCodeAt(limit - 1);
        return value.slice(0, high >= 0xd800 && high <= 0xdbff ? limit - 1 : limit);
    }

    // An address cut short is another address: one that does not fit is left out.
    function address(value) {
        return typeof value === 'string' && value.length <= MAX_URL ? value : '';
    }

    function isMedia(node) {
        return node instanceof HTMLMediaElement;
    }

    function isPlaying(element) {
        return !element.paused && !element.ended;
    }

    function currentMedia() {
        for (const element of document.querySelectorAll('audio, video')) {
            if (isPlaying(element)) return element;
        }
        return lastPlayed !== null && lastPlayed.isConnected ? lastPlayed : null;
    }

    // The largest picture the page offers, or the last of equal ones (of the first
    // MAX_IMAGES, and of those whose address fits).
    function artwork(images) {
        let best = '';
        let bestArea = -1;
        for (const image of (images || []).slice(0, MAX_IMAGES)) {
            const src = address(image.src);
            if (src === '') continue;
            let area = 0;
            for (const size of text(String(image.sizes || ''), MAX_SIZES).split(/\s+/)) {
                const match = /^(\d+)[xX](\d+)$/.exec(size);
                if (match) area = Math.max(area, Number(match[1]) * Number(match[2]));
            }
            if (area >= bestArea) {
                best = src;
                bestArea = area;
            }
        }
        return best;
    }

    function positionState() {
        const p = hooked.position;
        if (p === null || typeof p !== 'object') return null;
        const position = finite(p.position);
        const rate = finite(p.rate);
        if (position === null || rate === null || rate === 0 || typeof p.at !== 'number') {
            return null;
        }
        return {
            duration: finite(p.duration),
            playbackRate: rate,
            position: position,
            ageMs: Math.max(0, performance.now() - p.at),
        };
    }

    function snapshot() {
        const metadata = session !== null ? session.metadata : null;
        const element = currentMedia();
        return {
            session: session === null ? null : {
                metadata: metadata ? {
                    title: text(metadata.title, MAX_TEXT),
                    artist: text(metadata.artist, MAX_TEXT),
                    album: text(metadata.album, MAX_TEXT),
                    artwork: artwork(metadata.artwork),
                } : null,
                playbackState: session.playbackState,
                actions: hooked.actions,
                position: positionState(),
            },
            media: element === null ? null : {
                paused: element.paused,
                ended: element.ended,
                currentTime: finite(element.currentTime) || 0,
                duration: finite(element.duration),
                volume: element.volume,
                playbackRate: element.playbackRate,
                seekable: element.seekable.length > 0,
                src: text(element.currentSrc, MAX_TEXT),
            },
            title: text(document.title, MAX_TEXT),
            seeks: seeks,
        };
    }

    // What the client works out itself (a playing element's time moving on, the age of the
    // position state) is no reason for a report of its own.
    function withoutClock(key, value) {
        return key === 'currentTime' || key === 'ageMs' ? undefined : value;
    }

    function flush() {
        scheduled = false;
        if (endpoint === null || gapTimer !== null) return;
        const wait = lastSentAt + MIN_GAP_MS - performance.now();
        if (wait > 0) {
            gapTimer = setTimeout(() => {
                gapTimer = null;
                flush();
            }, wait);
            return;
        }
        const state = snapshot();
        const key = JSON.stringify(state, withoutClock);
        if (!forced && key === lastKey) return;
        forced = false;
        lastKey = key;
        const media = state.media;
        lastMedia = media === null ? null : {
            time: media.currentTime,
            at: performance.now(),
            rate: media.playbackRate,
            moving: !media.paused && !media.ended,
        };
        lastSentAt = performance.now();
        endpoint.report(JSON.stringify(state));
    }

    function schedule(force) {
        forced = forced || force;
        if (scheduled) return;
        scheduled = true;
        queueMicrotask(flush);
    }

    function tellHook(action, seekTime) {
        document.dispatchEvent(new CustomEvent(eventName + '-command', {
            detail: {action: action, seekTime: seekTime},
        }));
    }

    function handled(action) {
        return hooked.actions.includes(action);
    }

    function run(action, value) {
        const element = currentMedia();
        switch (action) {
            case 'play':
                if (handled('play')) {
                    tellHook('play');
                } else if (element !== null) {
                    element.play().catch(() => {});
                }
                break;
            case 'pause':
                if (handled('pause')) {
                    tellHook('pause');
                } else if (element !== null) {
                    element.pause();
                }
                break;
            case 'stop':
                if (handled('stop')) {
                    tellHook('stop');
                } else {
                    run('pause');
                    run('seekto', 0);
                }
                break;
            case 'seekto':
                if (finite(value) === null || value < 0) break;
                if (handled('seekto')) {
                    tellHook('seekto', value);
                } else if (element !== null) {
                    element.currentTime = value;
                }
                break;
            case 'nexttrack':
            case 'previoustrack':
                if (handled(action)) tellHook(action);
                break;
            case 'volume':
                if (element !== null && finite(value) !== null && value >= 0 && value <= 1) {
                    element.volume = value;
                }
                break;
            case 'sync':
                tellHook('sync');
                schedule(true);
                break;
        }
    }

    document.addEventListener(eventName + '-state', (event) => {
        const detail = event.detail;
        if (detail === null || typeof detail !== 'object' || !Array.isArray(detail.actions)) {
            return;
        }
        hooked = {
            actions: KNOWN_ACTIONS.filter((a) => detail.actions.includes(a)),
            position: detail.position !== null && typeof detail.position === 'object'
                          ? detail.position : null,
        };
        schedule(false);
    });

    // On the window, capturing: before any listener of the page could stop the event.
    for (const type of MEDIA_EVENTS) {
        window.addEventListener(type, (event) => {
            const element = event.target;
            if (!isMedia(element)) return;
            if (type === 'play' || type === 'playing') lastPlayed = element;
            if (type === 'seeked' && element === currentMedia()) seeks += 1;
            schedule(false);
        }, true);
    }

    window.addEventListener('timeupdate', (event) => {
        const element = event.target;
        if (lastMedia === null || !isMedia(element) || element !== currentMedia()) return;
        const elapsed = lastMedia.moving ? (performance.now() - lastMedia.at) / 1000 : 0;
        const expected = lastMedia.time + elapsed * lastMedia.rate;
        if (Math.abs(element.currentTime - expected) > DRIFT_S) schedule(true);
    }, true);

    // Leaving the document: it plays nothing any more, until it is shown again.
    window.addEventListener('pagehide', () => {
        if (endpoint === null) return;
        lastKey = '';
        endpoint.report(JSON.stringify({session: null, media: null, title: '', seeks: 0}));
    });
    window.addEventListener('pageshow', () => schedule(true));

    if (typeof qt === 'undefined' || !qt.webChannelTransport) return;
    new QWebChannel(qt.webChannelTransport, (channel) => {
        endpoint = channel.objects.lanpoMedia || null;
        if (endpoint === null) return;
        endpoint.command.connect(run);
        schedule(true);
    });
    // The hook may have told its state before this listened.
    tellHook('sync');
})
