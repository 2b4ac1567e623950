#include "Pages.h"

namespace standin {

std::string playerPage() {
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
</style></head>
<body><div class="player">
  <h1 id="title">澜珀试听 · 晨光小调</h1>
  <div class="artist">320kbps 高音质在线试听</div>
  <div class="row"><button id="toggle" title="播放/暂停">&#9654;</button>
    <div class="bar"><div id="progress"></div></div><span id="time">0:00</span></div>
  <ol><li class="now">晨光小调</li><li>海风</li><li>星河夜曲</li><li>远方的歌</li></ol>
  <audio id="audio" src="/app/vorlu/track.wav" autoplay loop></audio>
</div>
<script>
  const audio = document.getElementById('audio');
  const toggle = document.getElementById('toggle');
  let reported = false;
  audio.addEventListener('playing', () => {
    toggle.innerHTML = '&#10074;&#10074;';
    if (!reported) { reported = true; fetch('/app/vorlu/playing'); }
  });
  audio.addEventListener('pause', () => { toggle.innerHTML = '&#9654;'; });
  audio.addEventListener('timeupdate', () => {
    const share = audio.duration ? audio.currentTime / audio.duration : 0;
    document.getElementById('progress').style.width = (share * 100) + '%';
    const s = Math.floor(audio.currentTime);
    document.getElementById('time').textContent = Math.floor(s / 60) + ':' + String(s % 60).padStart(2, '0');
  });
  toggle.addEventListener('click', () => audio.paused ? audio.play() : audio.pause());
  audio.play().catch(() => {});
</script></body></html>
)html";
}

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

std::string simplePage(const std::string& title) {
    return "<!DOCTYPE html><html lang=\"zh-CN\"><head><meta charset=\"utf-8\"><title>" + title +
           "</title></head><body><h1>" + title + "</h1></body></html>\n";
}

}  // namespace standin
