/*
 * Builds the fixed HTML, SVG and byte payloads the service hands out at its player, testbed and
 * updater addresses, each returned as a fresh string. The pages report what happens to them by
 * fetch calls under /app/vorlu/..., and the service answers those routes with ok so that the
 * request log records each one.
 */
#include "Pages.h"

namespace standin {

// /app/vorlu/playing is fetched only on the first playing event of a page load, while
// state/<what>/<track>/<ms> follows every playing, pause and seeked event. tellPosition waits for
// a finite duration, which is NaN until the metadata loads, and clamps the position to that
// duration, because the Media Session rejects a position past it.
std::string playerPage() {
    // The start track is ?track modulo 4, and a missing or non-numeric value gives 0, so ?track=5
    // plays track 1. load() wraps both ways through (i + 4) % 4, so previous from track 0 goes to
    // 3 and the ended event after track 3 goes back to 0. Every track is the same tune and differs
    // only in the ?track query on its audio and cover addresses.
    return R"html(<!DOCTYPE html>
<html lang="zh-CN"><head><meta charset="utf-8"><title>澜珀在线试听</title>
<style>
  html, body { margin: 0; height: 100%; overflow: hidden; }
  body { font: 13px "Noto Sans CJK SC", sans-serif; color: #fff;
         background: linear-gradient(#4f9bc6, #21557e); }
  .player { padding: 18px 22px; }
  h1 { font-size: 17px; margin: 0 0 4px; }
  .artist { color: #cfe8f5; margin-bottom: 16px; }
  .row { display: flex; align-items: center; gap: 12px; }
  button { width: 44px; height: 44px; border-radius: 22px; border: 2px solid #fff;
           background: #ff80c0; color: #fff; font-size: 18px; cursor: pointer; }
  .bar { flex: 1; height: 6px; background: rgba(255,255,255,.3); border-radius: 3px; }
  .bar div { height: 6px; width: 0; background: #fff; border-radius: 3px; }
  ol { margin: 18px 0 0; padding-left: 20px; line-height: 22px; color: #e8f4fb; }
  .now { color: #ffe36a; }
  ol a { color: inherit; text-decoration: none; }
</style></head>
<body><div class="player">
  <h1 id="title">澜珀试听 · 晨光小调</h1>
  <div class="artist">320kbps 高音质在线试听</div>
  <div class="row"><button id="toggle" title="播放/暂停">&#9654;</button>
    <div class="bar"><div id="progress"></div></div><span id="time">0:00</span></div>
  <ol id="list"><li class="now"><a href="?track=0">晨光小调</a></li><li><a href="?track=1">海风</a></li>
    <li><a href="?track=2">星河夜曲</a></li><li><a href="?track=3">远方的歌</a></li></ol>
  <audio id="audio" autoplay></audio>
</div>
<script>
  // Four tracks in turn, told to the desktop's media controls through the Media Session
  // API; a track's link loads the page anew at that track (?track=N). The page reports its
  // playback to the service: /app/vorlu/state/<what>/<track>/<ms>.
  const tracks = [
    {title: '晨光小调', artist: '澜珀乐队', album: '澜珀试听精选'},
    {title: '海风', artist: '澜珀乐队', album: '澜珀试听精选'},
    {title: '星河夜曲', artist: '林小夜', album: '夜曲集'},
    {title: '远方的歌', artist: '林小夜', album: '夜曲集'},
  ];
  const audio = document.getElementById('audio');
  const toggle = document.getElementById('toggle');
  const items = document.querySelectorAll('#list li');
  const session = navigator.mediaSession;
  let index = (Number(new URLSearchParams(location.search).get('track')) || 0) % tracks.length;
  let reported = false;
  const report = (what) => fetch('/app/vorlu/state/' + what + '/' + index + '/' +
                                 Math.round(audio.currentTime * 1000)).catch(() => {});
  function showTrack() {
    const track = tracks[index];
    document.getElementById('title').textContent = '澜珀试听 · ' + track.title;
    items.forEach((item, i) => { item.className = i === index ? 'now' : ''; });
    if (!session) return;
    session.metadata = new MediaMetadata(Object.assign({artwork: [
      {src: '/app/vorlu/cover.svg?track=' + index, sizes: '96x96', type: 'image/svg+xml'}]},
      track));
  }
  function load(i) {
    index = (i + tracks.length) % tracks.length;
    audio.src = '/app/vorlu/track.wav?track=' + index;
    showTrack();
    audio.play().catch(() => {});
  }
  function tellPosition() {
    if (!session || !Number.isFinite(audio.duration)) return;
    session.setPositionState({duration: audio.duration, playbackRate: audio.playbackRate,
                              position: Math.min(audio.currentTime, audio.duration)});
  }
  audio.addEventListener('playing', () => {
    toggle.innerHTML = '&#10074;&#10074;';
    if (session) session.playbackState = 'playing';
    tellPosition();
    if (!reported) { reported = true; fetch('/app/vorlu/playing'); }
    report('playing');
  });
  audio.addEventListener('pause', () => {
    toggle.innerHTML = '&#9654;';
    if (session) session.playbackState = 'paused';
    tellPosition();
    report('paused');
  });
  audio.addEventListener('seeked', () => { tellPosition(); report('seeked'); });
  audio.addEventListener('durationchange', tellPosition);
  audio.addEventListener('ended', () => load(index + 1));
  audio.addEventListener('timeupdate', () => {
    const share = audio.duration ? audio.currentTime / audio.duration : 0;
    document.getElementById('progress').style.width = (share * 100) + '%';
    const s = Math.floor(audio.currentTime);
    document.getElementById('time').textContent = Math.floor(s / 60) + ':' + String(s % 60).padStart(2, '0');
  });
  toggle.addEventListener('click', () => audio.paused ? audio.play() : audio.pause());
  if (session) {
    session.setActionHandler('play', () => { audio.play().catch(() => {}); });
    session.setActionHandler('pause', () => { audio.pause(); });
    session.setActionHandler('previoustrack', () => load(index - 1));
    session.setActionHandler('nexttrack', () => load(index + 1));
    session.setActionHandler('seekto', (details) => { audio.currentTime = details.seekTime; });
  }
  load(index);
</script></body></html>
)html";
}

// Reports always name track 0, and the loop attribute keeps ended from ever firing, so the tune
// repeats until paused. play() is also called, with its refusal swallowed, in case autoplay does
// not start it.
std::string plainPlayerPage() {
    return R"html(<!DOCTYPE html>
<html lang="zh-CN"><head><meta charset="utf-8"><title>澜珀试听 · 简易播放</title>
<style>
  html, body { margin: 0; height: 100%; overflow: hidden; }
  body { font: 13px "Noto Sans CJK SC", sans-serif; color: #fff; background: #21557e;
         padding: 18px 22px; }
</style></head>
<body><h1>澜珀试听 · 简易播放</h1>
<audio id="audio" src="/app/vorlu/track.wav?plain" autoplay loop controls></audio>
<script>
  // No Media Session here: only the audio element. Its playback is reported to the service
  // as on the full player page.
  const audio = document.getElementById('audio');
  let reported = false;
  const report = (what) => fetch('/app/vorlu/state/' + what + '/0/' +
                                 Math.round(audio.currentTime * 1000)).catch(() => {});
  audio.addEventListener('playing', () => {
    if (!reported) { reported = true; fetch('/app/vorlu/playing'); }
    report('playing');
  });
  audio.addEventListener('pause', () => report('paused'));
  audio.addEventListener('seeked', () => report('seeked'));
  audio.play().catch(() => {});
</script></body></html>
)html";
}

// The leave button installs a beforeunload handler just before it navigates, so that navigation is
// what calls up the browser's question. A cancelled prompt reports prompted/null, and confirm
// reports true or false.
std::string testbedPage() {
    // The seen report is sent before anything is stored. Cookies are sorted and joined with
    // commas, as in kept=1,session=1, and - stands for none, as it does for a missing kept entry.
    // The filter drops the single empty string that splitting an empty cookie string gives. So a
    // first visit reports seen/-/-, and a later one shows which cookies and stored value survived.
    // The stored report waits for the cookie response.
    return R"html(<!DOCTYPE html>
<html lang="zh-CN"><head><meta charset="utf-8"><title>澜珀测试页</title>
<style>
  html, body { margin: 0; height: 100%; overflow: hidden; background: #21557e; }
  .cell { position: absolute; width: 120px; height: 70px; box-sizing: border-box; margin: 0;
          border: 0; background: #ff80c0; color: #fff; font: 13px sans-serif;
          display: flex; align-items: center; justify-content: center; text-decoration: none; }
</style></head>
<body>
  <a class="cell" id="link" style="left:10px;top:40px" href="/vorlu?via=link" target="_blank">link</a>
  <button class="cell" id="open" style="left:140px;top:40px">open</button>
  <a class="cell" id="script" style="left:270px;top:40px" href="javascript:fetch('/app/vorlu/testbed/script-ran')" target="_blank">js</a>
  <a class="cell" id="file" style="left:400px;top:40px" href="file:///etc/hostname" target="_blank">file</a>
  <button class="cell" id="notify" style="left:10px;top:130px">notify</button>
  <button class="cell" id="alert" style="left:140px;top:130px">alert</button>
  <button class="cell" id="confirm" style="left:270px;top:130px">confirm</button>
  <div class="cell" id="state" style="left:400px;top:130px"></div>
  <a class="cell" id="download" style="left:10px;top:220px" href="/app/vorlu/testbed/attachment">download</a>
  <a class="cell" id="broken" style="left:140px;top:220px" href="/app/vorlu/testbed/broken">broken</a>
  <button class="cell" id="leave" style="left:270px;top:220px">leave</button>
  <button class="cell" id="prompt" style="left:400px;top:220px">prompt</button>
<script>
  const report = (what) => fetch('/app/vorlu/testbed/' + what).catch(() => {});
  const cookies = document.cookie.split('; ').filter(Boolean).sort().join(',') || '-';
  report('seen/' + encodeURIComponent(cookies) + '/' +
         encodeURIComponent(localStorage.getItem('kept') || '-'));
  localStorage.setItem('kept', '澜珀');
  fetch('/app/vorlu/testbed/cookie').then(() => report('stored'));
  document.getElementById('open').onclick = () => window.open('/forum.php?via=open');
  document.getElementById('notify').onclick = () =>
    Notification.requestPermission().then((answer) => {
      document.getElementById('state').textContent = answer;
      report('notify/' + answer);
    });
  document.getElementById('alert').onclick = () => { alert('你好，澜珀'); report('alerted'); };
  document.getElementById('leave').onclick = () => {
    window.onbeforeunload = (event) => { event.preventDefault(); event.returnValue = ''; };
    location.href = '/app/vorlu/testbed/left';
  };
  document.getElementById('prompt').onclick = () =>
    report('prompted/' + encodeURIComponent(prompt('名字', '澜珀')));
  document.getElementById('confirm').onclick = () =>
    report('confirmed/' + confirm('确定吗？'));
</script></body></html>
)html";
}

// Byte i is (i * 7 + 3) mod 256, so bytes 0, 1 and 37 are 3, 10 and 6. The pattern repeats every
// 256 bytes, which lets a test check any saved piece by its position. Size 0 gives an empty
// string.
std::string attachmentBytes(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + 3) % 256);
    return bytes;
}

// A 96 by 96 picture, matching the 96x96 size the player page declares for its artwork. The
// service answers every query on the cover address with this same picture.
std::string coverPicture() {
    return R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="96" height="96">
<rect width="96" height="96" rx="12" fill="#ff80c0"/><circle cx="48" cy="48" r="26" fill="#21557e"/>
<circle cx="48" cy="48" r="6" fill="#fff"/></svg>
)svg";
}

// Static text only, with overflow hidden so that no scroll bar appears however small the window
// is.
std::string updaterNewsPage() {
    return R"html(<!DOCTYPE html>
<html lang="zh-CN"><head><meta charset="utf-8"><title>升级说明</title>
<style>
  html, body { margin: 0; overflow: hidden; }
  body { font: 12px "Noto Sans CJK SC", sans-serif; color: #ddd; background: #1b1b1b;
         padding: 6px 10px; }
  b { color: #ff80c0; }
</style></head>
<body><b>澜珀音乐盒 新版本</b><br>· 更快的启动速度<br>· 全新的播放界面<br>· 修正了若干问题</body></html>
)html";
}

// The title is put as given into both the <title> and the <h1>.
std::string simplePage(const std::string& title) {
    return "<!DOCTYPE html><html lang=\"zh-CN\"><head><meta charset=\"utf-8\"><title>" + title +
           "</title></head><body><h1>" + title + "</h1></body></html>\n";
}

}  // namespace standin
