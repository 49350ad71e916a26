// The on-screen controls of a touch screen: a steering pad, a catch button and a start
// button. They press the keys a keyboard would, as the same keyboard events, so the game
// cannot tell a finger from a key. Several fingers may hold controls at once; a key is let
// go when the last finger on it lifts.
"use strict";

const TouchKeys = {
  ArrowUp: { key: "ArrowUp", keyCode: 38 },
  ArrowDown: { key: "ArrowDown", keyCode: 40 },
  ArrowLeft: { key: "ArrowLeft", keyCode: 37 },
  ArrowRight: { key: "ArrowRight", keyCode: 39 },
  ControlLeft: { key: "Control", keyCode: 17 },
  Space: { key: " ", keyCode: 32 },
};

// The pad's eight directions, a sector of 45 degrees each from the right, clockwise as y
// grows downwards; a diagonal holds two arrows.
const PadSectors = [
  ["ArrowRight"], ["ArrowDown", "ArrowRight"], ["ArrowDown"], ["ArrowDown", "ArrowLeft"],
  ["ArrowLeft"], ["ArrowUp", "ArrowLeft"], ["ArrowUp"], ["ArrowUp", "ArrowRight"],
];
// A finger this near the pad's centre, as a share of its radius, steers nowhere.
const PadDeadZone = 0.2;

class TouchControls {
  // onGesture: called at each touch that lifts, when browsers let a page start its sound.
  constructor({ pad, catchButton, startButton, onGesture }) {
    this.holders = new Map(); // key code -> how many fingers hold it
    this.fingers = new Map(); // pointer id -> the key codes it holds
    this.onGesture = onGesture;
    this.follow(pad, (event) => this.padKeys(pad, event));
    this.follow(catchButton, () => ["ControlLeft"]);
    this.follow(startButton, () => ["Space"]);
  }

  follow(element, keysAt) {
    element.addEventListener("pointerdown", (event) => {
      event.preventDefault();
      // The finger keeps its control while it slides off it, as a thumb on a pad does.
      element.setPointerCapture(event.pointerId);
      this.hold(event.pointerId, keysAt(event));
    });
    element.addEventListener("pointermove", (event) => {
      if (this.fingers.has(event.pointerId)) {
        this.hold(event.pointerId, keysAt(event));
      }
    });
    const lift = (event) => {
      this.hold(event.pointerId, []);
      if (event.type === "pointerup") {
        this.onGesture();
      }
    };
    element.addEventListener("pointerup", lift);
    element.addEventListener("pointercancel", lift);
    element.addEventListener("lostpointercapture", lift);
    // No menu, selection or magnifier from a long press.
    element.addEventListener("contextmenu", (event) => event.preventDefault());
  }

  padKeys(pad, event) {
    const box = pad.getBoundingClientRect();
    const radius = box.width / 2;
    const dx = event.clientX - (box.left + radius);
    const dy = event.clientY - (box.top + box.height / 2);
    if (Math.hypot(dx, dy) < PadDeadZone * radius) {
      return [];
    }
    const sector = Math.round(Math.atan2(dy, dx) / (Math.PI / 4));
    return PadSectors[(sector + 8) % 8];
  }

  hold(finger, codes) {
    const before = this.fingers.get(finger) || [];
    for (const code of codes) {
      if (!before.includes(code)) {
        this.press(code);
      }
    }
    for (const code of before) {
      if (!codes.includes(code)) {
        this.release(code);
      }
    }
    if (codes.length > 0) {
      this.fingers.set(finger, codes);
    } else {
      this.fingers.delete(finger);
    }
  }

  press(code) {
    const count = this.holders.get(code) || 0;
    this.holders.set(code, count + 1);
    if (count === 0) {
      this.send("keydown", code);
    }
  }

  release(code) {
    const count = (this.holders.get(code) || 1) - 1;
    this.holders.set(code, count);
    if (count === 0) {
      this.send("keyup", code);
    }
  }

  // Every key let go, as when the controls are hidden under a finger.
  releaseAll() {
    for (const finger of [...this.fingers.keys()]) {
      this.hold(finger, []);
    }
  }

  send(type, code) {
    // The control that holds the key shows it held.
    for (const control of document.querySelectorAll(`.touch[data-code="${code}"], .touch [data-code="${code}"]`)) {
      control.classList.toggle("held", type === "keydown");
    }
    const { key, keyCode } = TouchKeys[code];
    const ctrlKey = (this.holders.get("ControlLeft") || 0) > 0;
    window.dispatchEvent(new KeyboardEvent(type, {
      key, code, keyCode, which: keyCode, ctrlKey, bubbles: true, cancelable: true,
    }));
  }
}
