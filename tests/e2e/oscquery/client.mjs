// An independent OSCQuery client (the npm package `oscquery`, pinned in
// package-lock.json) pointed at a running program. The package reads the
// host and the namespace (describe, value); it has no client side for LISTEN
// or for sending values, so those go over Node's own WebSocket.
//
// usage: node --experimental-websocket client.mjs <port> describe
//          prints one line per method: PATH TYPE MIN MAX VALUE, and HOST_INFO's OSC port
//        node --experimental-websocket client.mjs <port> value <path>
//          the package reads the namespace again and prints the method's VALUE as JSON
//        node --experimental-websocket client.mjs <port> listen <path> <ready file> [seconds]
//          LISTENs to path, writes "ready" to the file, prints the first value heard
//        node --experimental-websocket client.mjs <port> set <path> <tag> <value>
//          sends the value as one binary OSC message over the WebSocket
// Exits 1 on any failure or when nothing is heard in time (default 10 s).
import { writeFileSync, renameSync } from "node:fs";
import { OSCQueryDiscovery } from "oscquery";

const [port, command, ...rest] = process.argv.slice(2);

function oscString(text) {
    const bytes = Buffer.from(text + "\0", "utf8");
    const padded = Buffer.alloc(Math.ceil(bytes.length / 4) * 4);
    bytes.copy(padded);
    return padded;
}

function oscMessage(path, tag, value) {
    const parts = [oscString(path)];
    let argument = Buffer.alloc(0);
    let tags = ",";
    if (tag === "f") {
        argument = Buffer.alloc(4);
        argument.writeFloatBE(Number(value));
        tags += "f";
    } else if (tag === "i") {
        argument = Buffer.alloc(4);
        argument.writeInt32BE(Number(value));
        tags += "i";
    } else if (tag === "r") {
        argument = Buffer.from(value.replace("#", ""), "hex");
        tags += "r";
    } else if (tag === "T") {
        tags += value === "true" ? "T" : "F";
    } else {
        argument = oscString(value);
        tags += "s";
    }
    parts.push(oscString(tags), argument);
    return Buffer.concat(parts);
}

// The address, tags and first argument of one OSC message.
function readMessage(bytes) {
    const buffer = Buffer.from(bytes);
    const end = buffer.indexOf(0);
    const path = buffer.toString("utf8", 0, end);
    let offset = Math.ceil((end + 1) / 4) * 4;
    const tagsEnd = buffer.indexOf(0, offset);
    const tags = buffer.toString("utf8", offset + 1, tagsEnd);
    offset = Math.ceil((tagsEnd + 1) / 4) * 4;
    let value = null;
    if (tags[0] === "f") value = buffer.readFloatBE(offset);
    else if (tags[0] === "i") value = buffer.readInt32BE(offset);
    else if (tags[0] === "r") value = "#" + buffer.toString("hex", offset, offset + 4);
    else if (tags[0] === "T") value = true;
    else if (tags[0] === "F") value = false;
    else if (tags[0] === "s") value = buffer.toString("utf8", offset, buffer.indexOf(0, offset));
    return { path, tags, value };
}

function openSocket() {
    return new Promise((resolve, reject) => {
        const ws = new WebSocket(`ws://127.0.0.1:${port}/`);
        ws.binaryType = "arraybuffer";
        ws.onopen = () => resolve(ws);
        ws.onerror = (e) => reject(new Error("WebSocket: " + (e.message || "failed")));
    });
}

async function main() {
    if (command === "describe") {
        const service = await new OSCQueryDiscovery().queryNewService("127.0.0.1", Number(port));
        console.log(`OSC_PORT ${service.hostInfo.oscPort} ${service.hostInfo.oscTransport}`);
        for (const node of service.flat()) {
            for (const arg of node.arguments ?? []) {
                const range = arg.range ?? {};
                console.log(`${node.full_path} ${arg.type} ${range.min ?? "-"} ${range.max ?? "-"} ${JSON.stringify(arg.value)}`);
            }
        }
        return;
    }
    if (command === "value") {
        // queryNewService reads the host and the whole namespace afresh.
        const service = await new OSCQueryDiscovery().queryNewService("127.0.0.1", Number(port));
        const node = service.resolvePath(rest[0]);
        if (!node) throw new Error("no such node " + rest[0]);
        console.log(JSON.stringify(node.getValue(0)));
        return;
    }
    const ws = await openSocket();
    if (command === "listen") {
        const [path, ready] = rest;
        const heard = new Promise((resolve) => {
            ws.onmessage = (event) => {
                if (typeof event.data !== "string") resolve(readMessage(event.data));
            };
        });
        ws.send(JSON.stringify({ COMMAND: "LISTEN", DATA: path }));
        // The server reads the command before any value can follow it.
        await new Promise((r) => setTimeout(r, 200));
        writeFileSync(ready + ".new", "ready\n");
        renameSync(ready + ".new", ready);
        const message = await Promise.race([heard, new Promise((r) => setTimeout(() => r(null), Number(rest[2] ?? 10) * 1000))]);
        if (!message) throw new Error("nothing heard on " + path);
        console.log(`${message.path} ${message.tags} ${message.value}`);
    } else if (command === "set") {
        const [path, tag, value] = rest;
        ws.send(oscMessage(path, tag, value));
        await new Promise((r) => setTimeout(r, 200));
    } else {
        throw new Error("unknown command " + command);
    }
    ws.close();
}

main().then(() => process.exit(0), (e) => {
    console.error("oscquery client: " + e.message);
    process.exit(1);
});
